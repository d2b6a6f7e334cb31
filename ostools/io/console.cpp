#include "ostools/io/console.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "osif/errors.h"
#include "ostools/basics/dates.h"
#include "ostools/basics/hidden_words.h"

namespace ostools {
namespace {

using oslib::Columns;
using oslib::LineChannel;
using oslib::newline;

constexpr int min_width = 40;
constexpr int min_page_length = 3;

// A heading is as long as the line, and the width of that has no limit of its own.
constexpr Columns max_heading_width = 4096;

}  // namespace

Console::Console(const Streams& streams, std::string title, const TestMode& test_mode)
    : streams_(streams),
      title_(std::move(title)),
      test_mode_(test_mode),
      log_{IoMessage::already_logging, IoMessage::log_started, IoMessage::not_logging,
           IoMessage::log_closed, IoMessage::log_write_failed},
      output_{IoMessage::already_writing, IoMessage::output_started, IoMessage::not_writing,
              IoMessage::output_closed, IoMessage::output_write_failed} {
  screen_channel = channel_to([this](std::string_view text) { route(text, &streams_.out, true); });
  error_channel = channel_to([this](std::string_view text) { route(text, &streams_.err, true); });
  output_channel = channel_to([this](std::string_view text) {
    route(text, not_writing_output() || show_output ? &streams_.out : nullptr, true);
  });
}

LineChannel Console::channel_to(LineChannel::Output output) const {
  return oslib::make_channel(width_, oslib::Buffering::buffered, std::move(output));
}

LineChannel Console::dialogue_channel(bool at_terminal) {
  LineChannel channel = channel_to([this, at_terminal](std::string_view text) {
    route(text, at_terminal ? &streams_.out : nullptr, false);
  });
  channel.margin = screen_channel.margin;
  return channel;
}

// The line reaches every destination before anything that may throw.
void Console::route(std::string_view text, const osif::OsFile* terminal, bool to_output_file) {
  if (terminal) write_through(*terminal, text, osif::ignore_msg);
  const std::optional<Loss> lost_log = write_copy(log_, text);
  const std::optional<Loss> lost_output = to_output_file ? write_copy(output_, text) : std::nullopt;

  if (lost_log) report_loss(*lost_log, may_abandon && !lost_output);
  if (lost_output) report_loss(*lost_output, may_abandon);
  if (terminal) count_terminal_line();
  osif::deliver_signals();
}

void Console::count_terminal_line() {
  if (!paging_ || ++page_count_ < page_length_) return;
  page_count_ = 0;
  ask("Paging - press <RET> for more ");

  // To report a failure would take more lines, and so more pauses.
  std::string reply;
  wait_for_user([&] { return osif::read_line(streams_.in, reply, osif::ignore_msg); });
}

void Console::say(oslib::Items items) {
  put_items(screen_channel, items);
  newline(screen_channel);
}

void Console::show(const osif::MessageEntry& message) {
  const auto show_on = [&message](LineChannel& channel) {
    put_text(channel, message.text);
    if (msg_wants_newline(message)) newline(channel);
  };
  if (msg_is_warning(message)) show_on(msg_to_stderr(message) ? error_channel : screen_channel);
  if (msg_is_info(message)) show_on(output_channel);
}

// The title is centred, between rules of "=" where there is room for them.
void Console::put_heading(std::string_view title) {
  constexpr std::string_view gap = "  ";
  constexpr Columns indents_per_line = 8, shortest_rules = 4;
  const Columns width = std::min<Columns>(width_, max_heading_width);
  const Columns spare = width - std::ssize(title);
  const Columns indent = width / indents_per_line;
  const Columns rules = spare - 2 * (indent + std::ssize(gap));
  if (rules < shortest_rules) return say({newline, oslib::blanks(spare / 2), title});
  say({newline, oslib::blanks(indent), oslib::char_repeat('=', rules / 2), gap, title, gap,
       oslib::char_repeat('=', rules - rules / 2)});
}

void Console::end_partial_lines() {
  for (LineChannel* channel : {&screen_channel, &output_channel})
    if (channel_position(*channel) > 1) newline(*channel);
}

void Console::put_prompt(std::string_view prompt, bool at_terminal) {
  newline(screen_channel);
  LineChannel channel = dialogue_channel(at_terminal || show_input);
  put_text(channel, prompt);
  flush_line(channel);
}

void Console::echo_command_line(std::string_view line) {
  if (show_input || log_flag()) {
    LineChannel channel = dialogue_channel(show_input);
    put_line(channel, mask_private_words(line));
  }
  page_count_ = 1;
}

bool Console::is_interactive() const { return osif::is_terminal(streams_.in); }

bool Console::output_at_terminal() const { return isatty(fileno(streams_.out.stream.get())) == 1; }

bool Console::errors_at_terminal() const { return isatty(fileno(streams_.err.stream.get())) == 1; }

void Console::ask(std::string_view prompt) const {
  write_through(streams_.out, prompt, osif::ignore_msg);
}

std::optional<std::string> Console::read_reply(std::string_view prompt) {
  ask(prompt);
  return read_whole_line();
}

std::optional<std::string> Console::read_whole_line() {
  std::string line;
  const osif::IoStatus status =
      wait_for_user([&] { return osif::read_line(streams_.in, line, osif::os_msgproc); });
  if (status != osif::io_done && line.empty()) return std::nullopt;
  return line;
}

void Console::start_log(const std::string& name, const osif::MessageProcedure& error) {
  if (start_copy(log_, name, error)) newline(screen_channel);
}

void Console::start_output(const std::string& name, const osif::MessageProcedure& error) {
  if (start_copy(output_, name, error)) newline(output_channel);
}

void Console::stop_log(const osif::MessageProcedure& error) { stop_copy(log_, error); }
void Console::stop_output(const osif::MessageProcedure& error) { stop_copy(output_, error); }

// The notice of the start is copied like any other line, and so becomes the file's heading.
bool Console::start_copy(Copy& copy, const std::string& name, const osif::MessageProcedure& error) {
  if (copy.file) {
    error(ioprocs_msg(copy.already_open), {});
    return false;
  }
  copy.file = osif::open_file(name, osif::write_access, error);
  if (!copy.file) return false;
  error(ioprocs_msg(copy.started),
        {title_, test_mode_.test_name(name), date_time_str(seconds_now(test_mode_))});
  return true;
}

void Console::stop_copy(Copy& copy, const osif::MessageProcedure& error) {
  if (!copy.file) return error(ioprocs_msg(copy.not_open), {});
  osif::OsFile file = std::exchange(copy.file, {});
  const std::string name = test_mode_.test_file_name(file);
  osif::close_file(file, error);
  error(ioprocs_msg(copy.closed), {name});
}

// A file that cannot be written is closed at once, so that reporting the failure cannot repeat it.
std::optional<Console::Loss> Console::write_copy(Copy& copy, std::string_view text) {
  if (!copy.file) return std::nullopt;
  const osif::HeldSignals held;
  std::optional<Loss> loss;
  write_through(copy.file, text,
                [&](const osif::MessageRef& message, const osif::MsgParams& params) {
                  loss = {copy.write_failed, test_mode_.test_file_name(copy.file),
                          translate_msg(message, params).text};
                });
  if (loss) copy.file = {};
  return loss;
}

void Console::report_loss(const Loss& loss, bool abandon) {
  const osif::MessageRef message = ioprocs_msg(loss.message);
  const osif::MsgParams params = {"*****", loss.name};
  if (abandon) return osif::os_msgproc(message, params);
  put_line(error_channel, translate_msg(message, params).text);
  put_line(error_channel, loss.cause);
}

void Console::set_output_width(int width, const osif::MessageProcedure& error) {
  if (width == 0) width = default_width;
  if (width < min_width) return error(ioprocs_msg(IoMessage::width_too_narrow), {});
  width_ = width;
  for (LineChannel* channel : {&screen_channel, &output_channel, &error_channel})
    channel->width = channel->max_width = width;
  error(ioprocs_msg(IoMessage::width), {std::to_string(width)});
}

void Console::set_page_length(int length, const osif::MessageProcedure& error) {
  if (length == 0) length = default_page_length;
  if (length < min_page_length) return error(ioprocs_msg(IoMessage::page_too_short), {});
  page_length_ = length;
  paging_ = true;
  error(ioprocs_msg(IoMessage::page_length), {std::to_string(length)});
}

osif::IoStatus write_through(const osif::OsFile& file, std::string_view text,
                             const osif::MessageProcedure& error) {
  if (osif::write_buf(file, text, error) != osif::io_done) return osif::io_error;
  return osif::update_disk(file, [&error](const osif::MessageRef&, const osif::MsgParams& params) {
    osif::raise_os_error(osif::OsError::write_failed, params, error);
  });
}

}  // namespace ostools
