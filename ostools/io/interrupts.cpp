#include "ostools/io/interrupts.h"

#include <setjmp.h>
#include <signal.h>

#include <utility>
#include <vector>

#include "osif/signals.h"
#include "ostools/basics/scoped_value.h"

namespace ostools {
namespace {

constexpr int max_soft_interrupts = 2;

struct FaultSignal {
  osif::Signal signal;
  int host_number;
};

constexpr FaultSignal fault_signals[] = {
    {osif::Signal::floating_point, SIGFPE},
    {osif::Signal::bus_error, SIGBUS},
    {osif::Signal::segmentation_violation, SIGSEGV},
    {osif::Signal::illegal_instruction, SIGILL},
    {osif::Signal::trace_trap, SIGTRAP},
};

// Gives the fault signals to a procedure for a while. The host's actions are put back as well as
// the procedures: a fault that was not caught before would otherwise be caught, and repeat for
// ever.
class FaultTrap {
 public:
  FaultTrap(const osif::MessageProcedure& on_fault, const osif::MessageProcedure& error) {
    for (const FaultSignal& fault : fault_signals) {
      Saved& saved = saved_.emplace_back(Saved{fault, get_sigmsgproc(fault.signal, error)});
      sigaction(fault.host_number, nullptr, &saved.action);
      osif::set_sigmsgproc({fault.signal}, on_fault, error);
    }
  }
  ~FaultTrap() { release(); }

  void release() {
    for (const Saved& saved : std::exchange(saved_, {})) {
      osif::set_sigmsgproc({saved.fault.signal}, saved.procedure, osif::ignore_msg);
      sigaction(saved.fault.host_number, &saved.action, nullptr);
    }
  }

 private:
  struct Saved {
    FaultSignal fault;
    osif::MessageProcedure procedure;
    struct sigaction action;
  };

  std::vector<Saved> saved_;
};

}  // namespace

Interrupts::Interrupts(bool trap) : trapped_(trap) {
  if (!trapped_) return;
  osif::deliver_signals_at_check_points();
  osif::set_sigmsgproc(
      {osif::Signal::interrupt},
      [this](const osif::MessageRef&, const osif::MsgParams&) { interrupt_msgproc(); },
      osif::ignore_msg);
}

Interrupts::~Interrupts() {
  if (trapped_) osif::set_sigmsgproc({osif::Signal::interrupt}, osif::ignore_msg, osif::ignore_msg);
}

void Interrupts::interrupt_msgproc() {
  ++interrupt_count_;
  osif::os_msgproc(osif::direct_out_warning, {"***** Received user interrupt *****"});
  if (interrupt_count_ > max_soft_interrupts)
    osif::os_msgproc(osif::direct_error,
                     {"***** A hard user interrupt has occurred - the current operation has "
                      "possibly been left in an unsafe state - consider aborting *****"});
}

void Interrupts::check_user_interrupt(const osif::MessageProcedure& error) {
  if (!user_interrupt_pending()) return;
  const std::string reason = std::exchange(abort_reason_, {});
  error(osif::direct_error,
        {"Operation aborted after " + (reason.empty() ? "user interrupt" : reason)});
}

void Interrupts::abort_operation(std::string reason) {
  abort_reason_ = std::move(reason);
  ++interrupt_count_;
}

bool Interrupts::user_interrupt_pending() {
  osif::deliver_signals();
  return std::exchange(interrupt_count_, 0) > 0;
}

void obey_trapping_faults(const std::function<void(const osif::MessageProcedure&)>& action,
                          const osif::MessageProcedure& error) {
  // A copy, since `error` may be the very variable that is about to be replaced.
  const osif::MessageProcedure report = error;

  sigjmp_buf recovery;
  FaultTrap trap([&recovery](const osif::MessageRef& fault,
                             const osif::MsgParams&) { siglongjmp(recovery, fault.number); },
                 report);
  const osif::MessageProcedure wrapper = [&](const osif::MessageRef& message,
                                             const osif::MsgParams& params) {
    if (msg_to_stderr(message)) trap.release();
    report(message, params);
  };
  const ScopedValue current(osif::os_msgproc, wrapper);

  const int fault = sigsetjmp(recovery, /*savemask=*/true);
  if (fault == 0) return action(wrapper);
  const osif::MessageEntry name = translate_msg(make_message(fault, osif::os_signals), {});
  wrapper(osif::direct_out_warning, {"Received signal:  " + name.text});
  wrapper(osif::direct_error, {"***** The current operation has been aborted and has possibly been "
                               "left in an unsafe state - consider quiting *****"});
}

}  // namespace ostools
