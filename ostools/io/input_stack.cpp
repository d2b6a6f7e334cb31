#include "ostools/io/input_stack.h"

#include <utility>

#include "ostools/basics/dates.h"

namespace ostools {
namespace {

constexpr int max_failed_reads = 3;
constexpr std::size_t max_depth = 256;  // Reached only by a file that reads itself.

}  // namespace

InputStack::InputStack(Console& console, Scanner& scanner, const TestMode& test_mode, Prompt prompt)
    : console_(console), scanner_(scanner), test_mode_(test_mode), prompt_(std::move(prompt)) {}

std::string InputStack::get_command_line(const osif::MessageProcedure& error) {
  console_.end_partial_lines();
  if (at_terminal() || console_.log_flag() || console_.show_input)
    console_.put_prompt(prompt_text(), at_terminal());
  std::string line = read_input_line(error);
  console_.echo_command_line(line);
  return line;
}

std::string InputStack::prompt_text() const {
  std::string text;
  if (!files_.empty())
    text = "File " + std::to_string(files_.size()) + (at_terminal() ? "  (suspended)  " : "    ");
  if (show_time) text += time_stamp(test_mode_);
  return text.append(prompt_()).append(prompt_arrow);
}

std::string InputStack::read_input_line(const osif::MessageProcedure& error) {
  // An input that only ever fails must end the program as surely as one that has run out.
  const auto read_failed = [&](const osif::MessageRef& message, const osif::MsgParams& params) {
    if (give_up(error)) return;
    error(message, params);
    error(osif::direct_error, {"An error ocurred on input"});
  };

  std::string line;
  const osif::IoStatus status =
      at_terminal() ? console_.wait_for_user(
                          [&] { return osif::read_line(console_.terminal(), line, read_failed); })
                    : osif::read_line(files_.back().file, line, read_failed);
  if (status == osif::io_done) failed_reads_ = 0;
  if (status != osif::io_end_of_file) return line;

  if (!at_terminal()) {
    oslib::newline(console_.screen_channel);
    pop(error);
  } else if (!give_up(error)) {
    error(ioprocs_msg(IoMessage::end_of_file), {});
  }
  return {};
}

// Counts a failed read, and reports the one that is too many.
bool InputStack::give_up(const osif::MessageProcedure& error) {
  if (++failed_reads_ <= max_failed_reads) return false;
  error(ioprocs_msg(IoMessage::too_many_ends_of_file), {});
  return true;
}

void InputStack::pop(const osif::MessageProcedure& error) {
  const std::string name = test_mode_.test_file_name(files_.back().file);
  files_.pop_back();
  error(ioprocs_msg(IoMessage::input_closed), {name});
}

void InputStack::push_input_file(const std::string& name, const osif::MessageProcedure& error) {
  if (files_.size() == max_depth)
    return error(osif::direct_error, {"Input files are nested too deeply"});
  osif::OsFile file = osif::open_file(name, osif::read_access, error);
  if (!file) return;
  files_.push_back({std::move(file)});
  scanner_.discard_line();
  error(ioprocs_msg(IoMessage::reading_from), {test_mode_.test_name(name)});
}

void InputStack::remove_input_file(const osif::MessageProcedure& error) {
  if (files_.empty()) return error(ioprocs_msg(IoMessage::nothing_to_remove), {});
  const bool suspended = files_.back().suspended;
  pop(error);
  if (!files_.empty()) files_.back().suspended = suspended;
}

void InputStack::clear_inputs(const osif::MessageProcedure& error) {
  if (files_.empty()) error(ioprocs_msg(IoMessage::nothing_to_clear), {});
  while (!files_.empty()) pop(error);
}

void InputStack::suspend_input_file(const osif::MessageProcedure& error) {
  if (test_mode_.suspension_suppressed()) return;
  if (!at_terminal()) {
    files_.back().suspended = true;
    error(ioprocs_msg(IoMessage::suspended_by_error),
          {test_mode_.test_file_name(files_.back().file)});
  }
  if (!console_.is_interactive()) error(ioprocs_msg(IoMessage::error_in_batch), {});
}

void InputStack::online_break(const osif::MessageProcedure& error) {
  if (at_terminal()) return error(ioprocs_msg(IoMessage::only_from_file), {});
  files_.back().suspended = true;
  error(ioprocs_msg(IoMessage::suspended_by_online), {});
}

void InputStack::resume_input_file(const osif::MessageProcedure& error) {
  if (files_.empty()) return error(ioprocs_msg(IoMessage::nothing_to_resume), {});
  if (!at_terminal()) return error(ioprocs_msg(IoMessage::not_suspended), {});
  files_.back().suspended = false;
}

}  // namespace ostools
