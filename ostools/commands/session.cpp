#include "ostools/commands/session.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "ostools/basics/hidden_words.h"
#include "ostools/reading/parameter_reader.h"

namespace ostools {
namespace {

// Leaves a command whose error has been reported.
struct CommandAbandoned {};

// Members of groups go by their own names here, so DONT CHECKSYNTAX is among these.
bool obeyed_while_checking(const Command& command) {
  constexpr std::string_view names[] = {"CHECKSYNTAX", "REMOVEFILE", "INPUT", "INPUTS",
                                        "OFFLINE",     "ONLINE",     "HELP"};
  return std::find(std::begin(names), std::end(names), command.name) != std::end(names);
}

// A message can be too long for its group because of what the user typed. That is no fault of the
// program, and must not cost the user the session.
bool overflowed(const osif::MessageRef& message, const osif::MessageEntry& translation) {
  return !msg_is_unset(message) && msg_is_unset(translation) &&
         translation.text.ends_with("message too long");
}

}  // namespace

Session::Session(Toolkit& toolkit, CompoundCommand outermost, ReaderList readers,
                 const ParseValue& first)
    : toolkit(toolkit),
      readers(std::move(readers), osif::os_msgproc),
      outermost_(std::move(outermost)),
      levels_{{&outermost_}},
      command_error_(std::bind_front(&Session::command_error, this)),
      program_error_(std::bind_front(&Toolkit::toolkit_msgproc, &toolkit)) {
  call_command(outermost_.head, first, program_error_);
}

CommandResult Session::obey_commands() {
  const ScopedValue handler(osif::os_msgproc, command_error_);
  const ScopedValue in_commands(toolkit.console.may_abandon, true);
  for (;;) {
    toolkit.end_if_signalled();
    try {
      if (const CommandResult result = obey_one_command(); result != result_continue) return result;
    } catch (const CommandAbandoned&) {
      continue;
    }
  }
}

CommandResult Session::obey_one_command() {
  const std::string word = toolkit.scanner.read_command_name().value_or("");
  toolkit.interrupts.clear_user_interrupts();

  const CommandItem* item = find_command(permissions, word, level().local);
  if (!item) item = find_command(permissions, word, level().global);
  if (!item) {
    command_error(osif::direct_error, {not_recognised});
    return result_continue;
  }

  const CommandResult result = obey(*item);
  if (result == result_leave) return leave_environment();
  if (result == result_exit)
    while (leave_environment() == result_continue) continue;
  return result;
}

CommandResult Session::obey(const CommandItem& item) {
  const ParseValue value =
      read_parameters(toolkit.scanner, readers, item.command().syntax,
                      toolkit.debug_reader ? &toolkit.console.screen_channel : nullptr);
  const CommandResult result = call_command(item.command(), value, command_error_);
  if (item.compound() && result == result_continue)
    levels_.push_back({item.compound(), toolkit.scanner.command_lines()});
  return result;
}

CommandResult Session::leave_environment() {
  const Command& postlude = level().postlude;
  if (depth() == 1) {
    call_command(postlude, {}, program_error_);
    return result_ended;
  }
  const ScopedValue blamed(pending_lines_, std::move(levels_.back().opening_lines));
  levels_.pop_back();
  call_command(postlude, {}, command_error_);
  return result_continue;
}

CommandResult Session::call_command(const Command& command, const ParseValue& value,
                                    const osif::MessageProcedure& error) {
  if (monitor_parameters) print_parameters(value);
  if (checking_syntax() && !obeyed_while_checking(command)) return result_continue;
  Call call{*this, Parameters(value, error), value, error};
  command.action(call);
  return command.result;
}

void Session::print_parameters(const ParseValue& value) {
  constexpr oslib::Columns number_width = 3, text_tab = 20;
  for (const Parameter& parameter : to_parameter_row(value))
    toolkit.console.say(
        {oslib::right_in_width(std::to_string(number_of(parameter.kind)), number_width), ' ',
         syntax_text(parameter.kind, readers), oslib::tab_stop(text_tab),
         mask_private_words(parameter.text)});
}

void Session::start_syntax_check() { syntax_check_depth_ = depth(); }

void Session::stop_syntax_check() {
  levels_.resize(std::min(depth(), syntax_check_depth_.value_or(depth())));
  syntax_check_depth_.reset();
}

void Session::command_error(const osif::MessageRef& message, const osif::MsgParams& params) {
  osif::MessageEntry entry = translate_msg(message, params);
  if (overflowed(message, entry)) entry.msg_class = osif::class_error;
  if (!msg_is_error(entry) && !msg_is_fatal(entry)) return toolkit.console.show(entry);

  const Undisturbed undisturbed(toolkit.console);
  report_command_error(entry.text);
  toolkit.scanner.discard_line();
  if (entry.msg_class == osif::class_fatal || msg_is_unset(entry)) program_error_(message, params);
  throw CommandAbandoned{};
}

void Session::report_command_error(const std::string& text) {
  std::vector<std::string> lines =
      pending_lines_.empty() ? toolkit.scanner.command_lines() : pending_lines_;
  lines.back() += " ? - " + text;

  Console& console = toolkit.console;
  no_margin(console.screen_channel);
  no_margin(console.output_channel);
  console.end_partial_lines();
  for (const std::string& line : lines) put_line(console.error_channel, mask_private_words(line));

  toolkit.input.suspend_input_file(
      [this](const osif::MessageRef& message, const osif::MsgParams& params) {
        if (!overflowed(message, translate_msg(message, params))) program_error_(message, params);
      });
}

}  // namespace ostools
