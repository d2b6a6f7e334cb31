/*
 * Maps the library's signal numbers to the host's and runs message procedures for signals that
 * arrive. One handler serves every attached signal: it either passes the procedure to
 * Agc_run_signal at once, or only counts the arrival and raises a flag. deliver_signals later
 * turns the counts into calls, unless a HeldSignals is alive. Attaching blocks signals while the
 * handler and its procedure are put in step.
 */
#include "osif/signals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "a68library/Asupport/heap.h"
#include "osif/errors.h"

namespace osif {
namespace {

// No host signal has the number 0, so it can mean that there is none.
constexpr int absent = 0;

struct SignalRow {
  Signal signal;
  int host;
  std::string_view text;
};

// clang-format off
constexpr SignalRow signal_table[] = {
  {Signal::hangup,                 SIGHUP,    "hangup"},
  {Signal::interrupt,              SIGINT,    "interrupt"},
  {Signal::quit,                   SIGQUIT,   "quit"},
  {Signal::illegal_instruction,    SIGILL,    "illegal instruction (not reset when caught)"},
  {Signal::trace_trap,             SIGTRAP,   "trace trap (not reset when caught)"},
  {Signal::abort,                  SIGABRT,   "used by abort, replace SIGIOT in the future"},
  {Signal::emulator_trap,          absent,    "EMT instruction"},
  {Signal::floating_point,         SIGFPE,    "floating point exception"},
  {Signal::kill,                   SIGKILL,   "kill (cannot be caught or ignored)"},
  {Signal::bus_error,              SIGBUS,    "bus error"},
  {Signal::segmentation_violation, SIGSEGV,   "segmentation violation"},
  {Signal::bad_system_call,        SIGSYS,    "bad argument to system call"},
  {Signal::broken_pipe,            SIGPIPE,   "write on a pipe with no one to read it"},
  {Signal::alarm,                  SIGALRM,   "alarm clock"},
  {Signal::terminate,              SIGTERM,   "software termination signal from kill"},
  {Signal::user_1,                 SIGUSR1,   "user defined signal 1"},
  {Signal::user_2,                 SIGUSR2,   "user defined signal 2"},
  {Signal::child,                  SIGCHLD,   "to parent on child stop or exit"},
  {Signal::io_possible,            SIGIO,     "input/output possible signal"},
  {Signal::cpu_limit,              SIGXCPU,   "exceeded CPU time limit"},
  {Signal::file_size_limit,        SIGXFSZ,   "exceeded file size limit"},
  {Signal::virtual_alarm,          SIGVTALRM, "virtual time alarm"},
  {Signal::profiling_alarm,        SIGPROF,   "profiling time alarm"},
  {Signal::window_changed,         SIGWINCH,  "window changed"},
  {Signal::resource_lost,          absent,    "resource lost (eg, record-lock lost)"},
};
// clang-format on

constexpr auto definitions = [] {
  std::array<MessageDefinition, std::size(signal_table)> result{};
  auto next = result.begin();
  for (const SignalRow& row : signal_table)
    *next++ = {static_cast<int>(row.signal), class_out_info, row.text};
  return result;
}();

// Handlers take no argument of ours, so what they need is global. Indexed by our numbers.
std::array<MessageProcedure, last_signal + 1> procedures;
std::array<std::atomic<int>, last_signal + 1> arrivals;
std::atomic<bool> any_arrivals;
std::atomic<bool> at_check_points;
bool caught = false;
int holds = 0;

int host_number(Signal signal) {
  for (const SignalRow& row : signal_table)
    if (row.signal == signal) return row.host;
  return absent;
}

int own_number(int host) {
  for (const SignalRow& row : signal_table)
    if (row.host == host) return static_cast<int>(row.signal);
  return absent;
}

void call_procedure(int number) {
  const MessageProcedure procedure = procedures[number];  // It may put another in its place.
  procedure(make_message(number, os_signals), {});
}

void sigmsg_handler(int host) {
  // The handler may break in between a failed system call and the test of its errno.
  const int interrupted_errno = errno;
  // A fault cannot wait for a check point: on return the same instruction would fault again.
  if (Agc_reports_fault(host) || !at_check_points) {
    Agc_run_signal(host, [](int signal) { call_procedure(own_number(signal)); });
  } else {
    // Counted before the flag is raised. deliver_signals lowers the flag before it scans, so an
    // arrival is either seen in that scan or brings another.
    ++arrivals[own_number(host)];
    any_arrivals = true;
  }
  errno = interrupted_errno;
}

// Without SA_RESTART, so that a read or a wait comes back to deliver the signal.
bool install(Signal signal, void (*handler)(int), int flags = 0) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  // The table is asked first, as a signal such as emulator_trap has no host number. The system
  // itself refuses SIGKILL.
  return host_number(signal) != absent && sigaction(host_number(signal), &action, nullptr) == 0;
}

// The handler must never find a procedure half assigned.
bool attach(Signal signal, const MessageProcedure& proc, int flags = 0) {
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  // If this fails, the old procedure stays. A signal sent meanwhile waits until the mask is
  // restored.
  const bool installed = install(signal, sigmsg_handler, flags);
  if (installed) procedures[static_cast<int>(signal)] = proc;
  caught |= installed;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return installed;
}

void refuse(const char* operation, const char* lead, Signal signal, const MessageProcedure& error) {
  raise_os_error(OsError::operation_failed,
                 {operation, lead + std::to_string(static_cast<int>(signal))}, error);
}

}  // namespace

constinit const MessageGroup os_signals{"OS signals", last_signal, definitions};

void set_sigmsgproc(const std::vector<Signal>& signals, const MessageProcedure& proc,
                    const MessageProcedure& error) {
  for (const Signal signal : signals)
    if (!attach(signal, proc)) refuse("set_sigmsgproc", "signal no ", signal, error);
}

void set_sigmsgproc_once(const std::vector<Signal>& signals, const MessageProcedure& proc,
                         const MessageProcedure& error) {
  // SA_RESETHAND restores the system's action as the handler is entered. The procedure stays in
  // the table, so a counted arrival can still be delivered.
  for (const Signal signal : signals)
    if (!attach(signal, proc, SA_RESETHAND)) refuse("set_sigmsgproc", "signal no ", signal, error);
}

void set_sigignore(const std::vector<Signal>& signals, const MessageProcedure& error) {
  // The procedures and the counts are left as they are, so an arrival already counted can still be
  // delivered.
  for (const Signal signal : signals)
    if (!install(signal, SIG_IGN)) refuse("set_sigignore", "signal no ", signal, error);
}

void set_sigdefault(const std::vector<Signal>& signals, const MessageProcedure& error) {
  for (const Signal signal : signals)
    if (!install(signal, SIG_DFL)) refuse("set_sigdefault", "signal no ", signal, error);
}

MessageProcedure get_sigmsgproc(Signal signal, const MessageProcedure& error) {
  const int number = static_cast<int>(signal);
  // An enum class may hold a number outside its list, so the range is checked before indexing.
  if (number >= 1 && number <= last_signal)
    return procedures[number] ? procedures[number] : ignore_msg;
  refuse("get_sigmsgproc", "out of range signal: ", signal, error);
  return ignore_msg;
}

int signal_status(Signal signal) {
  constexpr int ended_by_signal = 128;
  // On Linux, where SIGINT is 2, interrupt gives 130.
  return ended_by_signal + host_number(signal);
}

void signal_defaults() { procedures.fill(os_msgproc); }

void deliver_signals_at_check_points() { at_check_points = true; }

// Each pass runs one arrival of each waiting number, lowest first. With two of interrupt and one
// of terminate waiting, the first pass runs 2 and 15, the second runs 2, and the third finds
// nothing, which ends the loop.
void deliver_signals() {
  while (holds == 0 && any_arrivals.exchange(false)) {
    for (int number = 1; number <= last_signal; ++number) {
      if (arrivals[number] == 0) continue;
      // Taken off before the call, so that a procedure that throws is not run again for the same
      // arrival.
      --arrivals[number];
      any_arrivals = true;  // More may wait, and the procedure may throw.
      // Makes a deliver_signals called by the procedure return at once, and is released even if
      // the procedure throws.
      const HeldSignals held;
      call_procedure(number);
    }
  }
}

bool take_arrival(Signal signal) {
  std::atomic<int>& waiting = arrivals[static_cast<int>(signal)];
  // A failed exchange reloads `count`, so an arrival counted meanwhile is not lost. any_arrivals
  // may stay set, which costs deliver_signals one empty scan.
  for (int count = waiting; count > 0;)
    if (waiting.compare_exchange_weak(count, count - 1)) return true;
  return false;
}

HeldSignals::HeldSignals() { ++holds; }

// Delivers nothing itself: what arrived meanwhile waits for the next deliver_signals.
HeldSignals::~HeldSignals() { --holds; }

bool signals_are_caught() { return caught; }

}  // namespace osif
