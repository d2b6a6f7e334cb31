// The entry points for programs, the environment, signals and the heap's parameters.

#include "osif/process.h"

#include "osif/entries/bridge.h"
#include "osif/heap.h"
#include "osif/signals.h"

using namespace osif::bridge;
using osif::MessageProcedure;

namespace {

// The procedures that signals are forwarded to, in sight of the collector.
[[gnu::used]] A_MSGPROC signal_procedures[osif::last_signal + 1];

// The table has last_signal + 1 entries so that a signal's number can index it directly. Slot 0
// therefore exists but belongs to no signal, and 0 is refused here.
bool is_signal(A68_INT number) { return number >= 1 && number <= osif::last_signal; }

// The cast checks no range, so an odd number from the program travels on as it is. Code here that
// indexes or chooses by the number asks is_signal first.
osif::Signal signal_of(A68_INT number) { return static_cast<osif::Signal>(number); }

// Numbers outside the range are skipped, because they would index past the table. When a signal is
// given a new procedure, the new one replaces the old in its slot.
void keep_in_sight(const std::vector<osif::Signal>& signals, A_MSGPROC procedure) {
  for (const osif::Signal signal : signals)
    if (const int number = static_cast<int>(signal); is_signal(number))
      signal_procedures[number] = procedure;
}

}  // namespace

A68_INT execute_command(A68_VC command, A_MSGPROC error) {
  return reporting(error, [&](const MessageProcedure& to) {
    return osif::execute_command(view_of(command), to);
  });
}

A68_INT run_command_line(const char* line) { return osif::run_command_line(line); }

void get_args(void* result) {
  init_osif();
  deliver(to_a68(osif::get_args()), result);
}

void prompt_args(A68_VC prompt, A_MSGPROC error, void* result) {
  init_osif();
  // Prompting yields nothing here. The arguments are fetched by get_args afterwards, so the two
  // calls must stay in this order.
  reporting(error, [&](const MessageProcedure& to) { osif::prompt_args(view_of(prompt), to); });
  get_args(result);
}

void get_env(A68_VC name, A68_VC* result) { *result = to_a68(osif::get_env(string_of(name))); }

A68_LINT time_now() { return osif::time_now(); }

void date_text(A68_LINT seconds, A68_VC* result) { *result = to_a68(osif::date_text(seconds)); }

A68_LINT cpu_time() { return osif::cpu_time(); }

A68_LINT cpu_ticks() { return osif::cpu_ticks(); }

void user_name(A68_VC* result) { *result = to_a68(osif::user_name()); }

void current_directory(A68_VC* result) { *result = to_a68(osif::current_directory()); }

void set_sigmsgproc(A_INTROW signals, A_MSGPROC procedure, A_MSGPROC error) {
  init_osif();
  reporting(error, [&](const MessageProcedure& to) {
    const std::vector<osif::Signal> numbers = vector_of(signals, signal_of);
    // Wrapping the procedure in Forward gives it a type that get_sigmsgproc can recognise later,
    // and so hand the same A_MSGPROC back to the program.
    osif::set_sigmsgproc(numbers, Forward{procedure}, to);
    // The table is the copy that the collector sees, so a procedure that is installed must be
    // entered here as well.
    keep_in_sight(numbers, procedure);
  });
}

void set_sigignore(A_INTROW signals, A_MSGPROC error) {
  reporting(error, [&](const MessageProcedure& to) {
    osif::set_sigignore(vector_of(signals, signal_of), to);
  });
}

void set_sigdefault(A_INTROW signals, A_MSGPROC error) {
  reporting(error, [&](const MessageProcedure& to) {
    osif::set_sigdefault(vector_of(signals, signal_of), to);
  });
}

void get_sigmsgproc(A68_INT signal, A_MSGPROC error, void* result) {
  init_osif();
  reporting(error, [&](const MessageProcedure& to) {
    const MessageProcedure procedure = osif::get_sigmsgproc(signal_of(signal), to);
    // The target is null unless the procedure is a Forward, that is, one that came from the
    // program through this bridge.
    const Forward* const own = procedure.target<Forward>();
    // A procedure that is no Forward has no A_MSGPROC of its own to return, so a standard one
    // stands for it: A_default_msgproc for a number in range, A_ignore_msg for any other.
    const A_MSGPROC standard{{.fn_global = is_signal(signal) ? A_default_msgproc : A_ignore_msg}};
    deliver(own ? own->procedure : standard, result);
  });
}

void signal_defaults() {
  init_osif();
  osif::signal_defaults();
  // If os_msgproc is itself a Forward, its procedure goes into every slot of the table, replacing
  // those that set_sigmsgproc entered.
  if (const Forward* own = osif::os_msgproc.target<Forward>())
    std::fill(std::begin(signal_procedures), std::end(signal_procedures), own->procedure);
}

void set_gc_params(A_GCPARAMROW settings, A_MSGPROC error) {
  // GcParam holds its keyword as a std::string, so the settings no longer depend on the program's
  // characters once they are converted.
  const auto setting_of = [](const A_GCPARAM& setting) {
    return osif::GcParam{string_of(setting.keyword), setting.value};
  };
  reporting(error, [&](const MessageProcedure& to) {
    osif::set_gc_params(vector_of(settings, setting_of), to);
  });
}

A68_INT get_gc_param(A68_VC keyword, A_MSGPROC error) {
  return reporting(error, [&](const MessageProcedure& to) {
    return osif::get_gc_param(string_of(keyword), to);
  });
}

void gc_statistics() {
  init_osif();
  // The empty output function is harmless, since osif::gc_statistics ignores it and only reports
  // that it is not implemented.
  osif::gc_statistics({});
}

void set_gc_diagnostics(A68_INT level) { osif::set_gc_diagnostics(level); }
void gc_diagnostic_names(void* result) { deliver(to_a68(osif::gc_diagnostic_names()), result); }

void save_gc_threshold() {
  init_osif();
  osif::save_gc_threshold();
}

void restore_gc_threshold() {
  init_osif();
  osif::restore_gc_threshold();
}
