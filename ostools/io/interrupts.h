// User interrupts and fault signals.
//
// An interrupt never breaks into the program. It is announced and counted at the next check point,
// line of output, or read or wait that it cuts short. Long operations stop at their check points; a
// third interrupt before one is reached is an error there and then.
#pragma once

#include <functional>
#include <string>

#include "osif/messages.h"

namespace ostools {

class Interrupts {
 public:
  // Unless they are trapped, interrupts end the program as usual.
  explicit Interrupts(bool trap);
  ~Interrupts();
  Interrupts(const Interrupts&) = delete;
  Interrupts& operator=(const Interrupts&) = delete;

  // The check point: reports an error if there has been an interrupt.
  void check_user_interrupt(const osif::MessageProcedure& error);

  // Has the next check point abort the operation, as an interrupt would, but for this reason.
  void abort_operation(std::string reason);

  // Whether there has been one since the last time of asking.
  bool user_interrupt_pending();
  void clear_user_interrupts() {
    user_interrupt_pending();
    abort_reason_.clear();
  }

 private:
  void interrupt_msgproc();

  bool trapped_;
  int interrupt_count_ = 0;
  std::string abort_reason_;  // Empty for an interrupt.
};

// Makes a fault in `action` an error. The action is then left without running its destructors.
void obey_trapping_faults(const std::function<void(const osif::MessageProcedure&)>& action,
                          const osif::MessageProcedure& error);

}  // namespace ostools
