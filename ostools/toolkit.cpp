#include "ostools/toolkit.h"

#include <functional>
#include <utility>

#include "osif/startup.h"

namespace ostools {
namespace {

using oslib::newline;

void report_to_current(const osif::MessageRef& message, const osif::MsgParams& params) {
  osif::os_msgproc(message, params);
}

bool ends_input(const osif::MessageRef& message) {
  return in_ioprocs_group(message) &&
         message.number == static_cast<int>(IoMessage::too_many_ends_of_file);
}

}  // namespace

std::string program_banner(const ProgramDetails& details) {
  return details.title + ":  Version  " + details.version + "  -  " + details.date;
}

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
}

void Toolkit::toolkit_msgproc(const osif::MessageRef& message, const osif::MsgParams& params) {
  const osif::MessageEntry entry = translate_msg(message, params);
  console.show(entry);
  if (!msg_is_error(entry) && !msg_is_fatal(entry)) return;

  const Undisturbed undisturbed(console);
  console.end_partial_lines();
  oslib::LineChannel& channel = console.error_channel;
  if (ends_input(message) && details.at_end_of_input) {
    const ScopedValue<osif::MessageProcedure> told(
        osif::os_msgproc, [&](const osif::MessageRef& said, const osif::MsgParams& with) {
          const osif::MessageEntry translation = translate_msg(said, with);
          if (msg_is_error(translation) || msg_is_fatal(translation))
            put_line(channel, translation.text);
          else
            console.show(translation);
        });
    details.at_end_of_input();
    console.end_partial_lines();
  }
  if (msg_is_unset(entry))
    put_items(channel,
              {"A System error has occurred in ", details.title, " (", entry.group->name, ")"});
  else
    put_items(channel, {details.title, " has been aborted"});
  put_items(channel, {newline, "Message is: \"", entry.text, '"', newline});

  if (!msg_is_unset(entry)) throw ProgramExit{osif::aborted_status};
  put_items(channel, {details.report_text, console.errors_at_terminal() ? "\a\a\a" : "", newline});
  throw ProgramExit{system_error_status};
}

}  // namespace ostools
