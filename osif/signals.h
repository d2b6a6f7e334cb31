// Message procedures for signals.
//
// A fault signal runs its procedure at once, inside the handler, which it may leave by siglongjmp.
// Any other signal is counted, and its procedure runs once for each arrival as soon as that is
// safe: in the handler if the collected heap is idle, else when the heap is left. A program whose
// procedures allocate or throw asks for `deliver_signals_at_check_points` instead.
#pragma once

#include <vector>

#include "osif/messages.h"

namespace osif {

// The library's own numbers, which are also the message numbers. They are not the host's.
enum class Signal {
  hangup = 1,
  interrupt = 2,
  quit = 3,
  illegal_instruction = 4,
  trace_trap = 5,
  abort = 6,
  emulator_trap = 7,
  floating_point = 8,
  kill = 9,
  bus_error = 10,
  segmentation_violation = 11,
  bad_system_call = 12,
  broken_pipe = 13,
  alarm = 14,
  terminate = 15,
  user_1 = 16,
  user_2 = 17,
  child = 18,
  io_possible = 23,
  cpu_limit = 24,
  file_size_limit = 25,
  virtual_alarm = 26,
  profiling_alarm = 27,
  window_changed = 28,
  resource_lost = 29,
};
constexpr int last_signal = 31;

extern const MessageGroup os_signals;

// The procedure is called with the signal's message in `os_signals` and no parameters.
void set_sigmsgproc(const std::vector<Signal>& signals, const MessageProcedure& proc,
                    const MessageProcedure& error);
void set_sigignore(const std::vector<Signal>& signals, const MessageProcedure& error);
void set_sigdefault(const std::vector<Signal>& signals, const MessageProcedure& error);
MessageProcedure get_sigmsgproc(Signal signal, const MessageProcedure& error);

// As `set_sigmsgproc`, for the first arrival of each. A second has the system's action, which for
// most signals ends the program, even if the first is still waiting to be delivered.
void set_sigmsgproc_once(const std::vector<Signal>& signals, const MessageProcedure& proc,
                         const MessageProcedure& error);

// The exit status by which a shell tells that a program was ended by the signal.
int signal_status(Signal signal);

// Makes `os_msgproc` every signal's procedure, without catching any.
void signal_defaults();

// From now on the handler only counts. The procedures run in `deliver_signals`, and when a signal
// interrupts one of the library's reads, writes or waits.
void deliver_signals_at_check_points();

// Runs the procedure of every signal that is waiting. Cheap when none is, and does nothing inside
// such a procedure or while signals are held.
void deliver_signals();

// Takes away one arrival of the signal that waits to be delivered, whose procedure is then not run,
// and tells whether there was one.
bool take_arrival(Signal signal);

// While one of these lives, check points deliver nothing.
class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
};

// Whether a procedure has ever been attached, so that a system call may be interrupted.
bool signals_are_caught();

}  // namespace osif
