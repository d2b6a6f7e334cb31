// Line channels: text that travels a line at a time.
//
// A channel knows its column, its width and its margin, and has a procedure that takes a finished
// line or fetches the next one. Columns and lines count from 1.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "osif/files.h"

namespace oslib {

constexpr char newline_char = '\n';
constexpr char return_char = '\r';
constexpr char eof_char = '\x1a';  // All that an input channel holds after a failed read.

// Wide enough for the sum of any two INT widths.
using Columns = std::int64_t;

// A buffered output channel hands on whole lines, and a buffered input channel takes lines of any
// length. An unbuffered one hands on each piece as it comes, or fails on a line wider than itself.
enum class Buffering { unbuffered, buffered };

struct LineChannel {
  using Output = std::function<void(std::string_view text)>;

  // Reads the next line, or as much of it as fits (`io_truncated`), and sets `count`.
  using Reader = std::function<osif::IoStatus(std::span<char> space, int& count)>;

  Columns column = 1;  // Of the next character.
  std::int64_t line = 1;
  Columns margin = 0;     // Columns left blank at the start of each output line.
  Columns width = 0;      // Output: the last usable column. Input: the length of the current line.
  Columns max_width = 0;  // What `set_width` allows, and the room for a line being read.
  osif::IoStatus status = osif::io_done;  // Of the last read.
  std::string buffer;                     // The current line; on input, followed by `newline_char`.
  bool buffered = false;
  bool after_number = false;  // A number put now must be set off by a blank.
  Output output;
  Reader reader;  // Only an input channel has one.
};

LineChannel make_channel(Columns width, Buffering buffering, LineChannel::Output output);
LineChannel make_channel(Columns width, Buffering buffering, LineChannel::Reader reader);

// Ends the current line, or reads the next. The output procedure finds the channel already at the
// start of the new line, so it may write to the channel itself, or throw.
void newline(LineChannel& channel);

// Hands on the current line without a line end, as a prompt needs.
void flush_line(LineChannel& channel);

// Takes back the current line of a buffered output channel.
std::string take_line(LineChannel& channel);

inline Columns channel_position(const LineChannel& channel) { return channel.column; }
inline std::int64_t line_number(const LineChannel& channel) { return channel.line; }
inline Columns room_left(const LineChannel& channel) { return channel.width - channel.column + 1; }

// Gives the width that was set.
Columns set_width(LineChannel& channel, Columns width);

}  // namespace oslib
