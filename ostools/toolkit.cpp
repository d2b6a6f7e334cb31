/*
 * Joins console, scanner, input and interrupts into one object and decides how the program ends.
 * Messages come to toolkit_msgproc, which shows them and throws ProgramExit if they are errors or
 * fatal. If the program supplies an at_end_of_input action, hangup and terminate are caught as
 * well: the signal is remembered in ending_signal_, and end_if_signalled runs the action and
 * throws once the user is being waited for. The same action runs when input has ended too many
 * times.
 */
#include "ostools/toolkit.h"

#include <functional>
#include <utility>
#include <vector>

#include "osif/startup.h"

namespace ostools {
namespace {

using oslib::newline;

// The scanner keeps its own copy of its error procedure. Giving it this function makes it look up
// os_msgproc at each report, and so follow save_at_end_of_input when that puts another in its
// place.
void report_to_current(const osif::MessageRef& message, const osif::MsgParams& params) {
  osif::os_msgproc(message, params);
}

const std::vector<osif::Signal> ending_signals = {osif::Signal::hangup, osif::Signal::terminate};

std::string signal_name(osif::Signal signal) {
  return translate_msg(make_message(static_cast<int>(signal), osif::os_signals), {}).text;
}

bool ends_input(const osif::MessageRef& message) {
  return in_ioprocs_group(message) &&
         message.number == static_cast<int>(IoMessage::too_many_ends_of_file);
}

}  // namespace

std::string program_banner(const ProgramDetails& details) {
  return details.title + ":  Version  " + details.version + "  -  " + details.date;
}

// The scanner and the input need each other, so the scanner gets a lambda that touches `input`
// only when a line is wanted. The lambdas hold `this`, so the object must stay where it was built.
Toolkit::Toolkit(ProgramDetails program, Prompt prompt, const Streams& streams)
    : details(std::move(program)),
      console(streams, details.title, test_mode),
      scanner([this] { return input.get_command_line(osif::os_msgproc); }, report_to_current),
      input(console, scanner, test_mode, std::move(prompt)),
      interrupts(details.trap_interrupts),
      current_msgproc_(osif::os_msgproc, std::bind_front(&Toolkit::toolkit_msgproc, this)) {
  osif::register_components({"putstrings", "osmessages", "osinterface", "options", "testmode",
                             "basics", "commandsyntax", "commandreader", "kernelreader", "ioprocs",
                             "command", "commandcaller", "variables", "globalcommands"});
  // Without an action to run there is nothing to save, and the signals keep the handling they had.
  if (!details.at_end_of_input) return;
  osif::deliver_signals_at_check_points();
  for (const osif::Signal signal : ending_signals)
    osif::set_sigmsgproc_once(
        {signal},
        [this, signal](const osif::MessageRef&, const osif::MsgParams&) {
          ending_signal_msgproc(signal);
        },
        osif::ignore_msg);
  console.before_waiting = [this] { end_if_signalled(); };
}

Toolkit::~Toolkit() {
  // The signal procedures hold `this`, so they must be withdrawn before the object goes.
  if (details.at_end_of_input) osif::set_sigdefault(ending_signals, osif::ignore_msg);
}

void Toolkit::toolkit_msgproc(const osif::MessageRef& message, const osif::MsgParams& params) {
  const osif::MessageEntry entry = translate_msg(message, params);
  console.show(entry);
  // This is the only way back to the caller; everything below ends in a throw.
  if (!msg_is_error(entry) && !msg_is_fatal(entry)) return;

  const Undisturbed undisturbed(console);
  console.end_partial_lines();
  oslib::LineChannel& channel = console.error_channel;
  // Saving has to come before the throw, and its own messages appear ahead of the final report.
  if (ends_input(message) && details.at_end_of_input) save_at_end_of_input();
  if (msg_is_unset(entry))
    put_items(channel,
              {"A System error has occurred in ", details.title, " (", entry.group->name, ")"});
  else
    put_items(channel, {details.title, " has been aborted"});
  put_items(channel, {newline, "Message is: \"", entry.text, '"', newline});

  // An unset message means a fault in the program, and goes on to the report text and its own exit
  // status. Other errors leave here with the aborted status.
  if (!msg_is_unset(entry)) throw ProgramExit{osif::aborted_status};
  put_items(channel, {details.report_text, console.errors_at_terminal() ? "\a\a\a" : "", newline});
  throw ProgramExit{system_error_status};
}

void Toolkit::end_if_signalled() {
  // One may have come while signals were held.
  for (const osif::Signal signal : ending_signals)
    if (!ending_signal_ && osif::take_arrival(signal)) ending_signal_ = signal;
  if (!ending_signal_) return;
  const Undisturbed undisturbed(console);
  console.end_partial_lines();
  put_line(console.error_channel, "Received signal:  " + signal_name(*ending_signal_));
  save_at_end_of_input();
  throw ProgramExit{osif::signal_status(*ending_signal_)};
}

// The first of the signals breaks in only where the user is waited for, and a second of either is
// not caught.
void Toolkit::ending_signal_msgproc(osif::Signal signal) {
  if (ending_signal_) return;
  // Recorded first, because end_if_signalled depends on it, whether called below or later through
  // before_waiting.
  ending_signal_ = signal;
  osif::set_sigdefault(ending_signals, osif::ignore_msg);
  interrupts.abort_operation("signal: " + signal_name(signal));
  if (console.waiting_for_user()) end_if_signalled();
}

// What the program reports goes to the error channel if it is an error, which then ends nothing.
void Toolkit::save_at_end_of_input() {
  // Stands in for toolkit_msgproc until this function returns. That one would throw at the first
  // error and cut the saving short, and the callers have yet to throw their own exit status.
  const ScopedValue<osif::MessageProcedure> told(
      osif::os_msgproc, [&](const osif::MessageRef& said, const osif::MsgParams& with) {
        const osif::MessageEntry translation = translate_msg(said, with);
        if (msg_is_error(translation) || msg_is_fatal(translation))
          put_line(console.error_channel, translation.text);
        else
          console.show(translation);
      });
  // Must be set: toolkit_msgproc tests for it, and the signals that lead to end_if_signalled are
  // caught only if it was given.
  details.at_end_of_input();
  console.end_partial_lines();
}

}  // namespace ostools
