#include "oslib/line_channel.h"

#include <algorithm>
#include <utility>

namespace oslib {
namespace {

LineChannel new_channel(Columns width, Buffering buffering) {
  LineChannel channel;
  channel.width = channel.max_width = std::max<Columns>(width, 1);
  channel.buffered = buffering == Buffering::buffered;
  return channel;
}

// Leaves the channel at the start of the next line, and gives what has not been handed on yet.
std::string finish_line(LineChannel& channel) {
  ++channel.line;
  channel.after_number = false;
  return take_line(channel);
}

void read_next_line(LineChannel& channel) {
  std::string& line = channel.buffer;
  line.clear();
  do {
    const std::size_t length = line.size();
    line.resize(length + channel.max_width);
    int count = 0;
    channel.status = channel.reader(std::span(line).subspan(length), count);
    line.resize(length + count);
  } while (channel.status == osif::io_truncated && channel.buffered);

  channel.column = 1;
  if (channel.status != osif::io_done) {
    channel.width = 0;
    line = eof_char;
    return;
  }
  while (line.ends_with(newline_char) || line.ends_with(return_char)) line.pop_back();
  channel.width = std::ssize(line);
  line += newline_char;
  ++channel.line;
}

}  // namespace

LineChannel make_channel(Columns width, Buffering buffering, LineChannel::Output output) {
  LineChannel channel = new_channel(width, buffering);
  channel.output = std::move(output);
  return channel;
}

LineChannel make_channel(Columns width, Buffering buffering, LineChannel::Reader reader) {
  LineChannel channel = new_channel(width, buffering);
  channel.output = [](std::string_view) {};
  channel.reader = std::move(reader);
  channel.line = 0;
  channel.column = channel.width + 2;  // Beyond the line end, so that the first line is due.
  return channel;
}

void newline(LineChannel& channel) {
  if (channel.reader)
    read_next_line(channel);
  else
    channel.output(finish_line(channel) + newline_char);
}

void flush_line(LineChannel& channel) {
  const std::string text = finish_line(channel);
  if (channel.buffered) channel.output(text);
}

std::string take_line(LineChannel& channel) {
  channel.column = 1;
  return std::exchange(channel.buffer, {});
}

Columns set_width(LineChannel& channel, Columns width) {
  if (channel.buffered || channel.reader) width = std::min(width, channel.max_width);
  return channel.width = std::max<Columns>(width, 1);
}

}  // namespace oslib
