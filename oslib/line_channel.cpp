#include "oslib/line_channel.h"

#include <algorithm>
#include <utility>

namespace oslib {
namespace {

LINECHANNEL new_channel(Columns width, Buffering buffering) {
  LINECHANNEL channel;
  channel.width = channel.max_width = std::max<Columns>(width, 1);
  channel.buffered = buffering == Buffering::buffered;
  return channel;
}

// Leaves the channel at the start of the next line, and gives what has not been handed on yet.
std::string finish_line(LINECHANNEL& channel) {
  ++channel.line;
  channel.after_number = false;
  return take_line(channel);
}

void read_next_line(LINECHANNEL& channel) {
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

LINECHANNEL make_channel(Columns width, Buffering buffering, LINECHANNEL::Output output) {
  LINECHANNEL channel = new_channel(width, buffering);
  channel.output = std::move(output);
  return channel;
}

LINECHANNEL make_channel(Columns width, Buffering buffering, LINECHANNEL::Reader reader) {
  LINECHANNEL channel = new_channel(width, buffering);
  channel.output = [](std::string_view) {};
  channel.reader = std::move(reader);
  channel.line = 0;
  channel.column = channel.width + 2;  // Beyond the line end, so that the first line is due.
  return channel;
}

void newline(LINECHANNEL& channel) {
  if (channel.reader)
    read_next_line(channel);
  else
    channel.output(finish_line(channel) + newline_char);
}

void flush_line(LINECHANNEL& channel) {
  const std::string text = finish_line(channel);
  if (channel.buffered) channel.output(text);
}

std::string take_line(LINECHANNEL& channel) {
  channel.column = 1;
  return std::exchange(channel.buffer, {});
}

Columns set_width(LINECHANNEL& channel, Columns width) {
  if (channel.buffered || channel.reader) width = std::min(width, channel.max_width);
  return channel.width = std::max<Columns>(width, 1);
}

}  // namespace oslib
