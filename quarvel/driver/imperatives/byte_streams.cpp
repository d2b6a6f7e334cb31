/*
 * Puts values on the current stream as raw bytes and takes them back in the order they were put.
 * Nothing in the bytes tells a code from an operand, so a reader has to ask for the same types in
 * the same order. Every read goes through `take`, which checks the count against what is left and
 * moves the stream's read offset.
 */
#include "quarvel/driver/imperatives/byte_streams.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "osif/text.h"

namespace vantel {
namespace {

constexpr int int_bytes = sizeof(std::int32_t);

}  // namespace

void ByteStreams::select(int stream) {
  ASSERT("invalid stream directive", stream >= 0);
  if (stream >= std::ssize(streams_)) streams_.resize(stream + 1);
  current_ = stream;
}

void ByteStreams::put(int value) {
  // Lowest byte first, whatever the machine's own order: 258 goes out as 2, 1, 0, 0.
  for (int i = 0; i < int_bytes; ++i) put_byte(value >> i * CHAR_BIT);
}

void ByteStreams::put(std::string_view text) {
  ASSERT("SHELL: text too long", text.size() <= UCHAR_MAX);
  put_byte(static_cast<int>(text.size()));
  streams_[current_].bytes += text;
}

void ByteStreams::note_line(int line) {
  Stream& stream = streams_[current_];
  stream.lines.push_back({stream.bytes.size(), line});
}

// The search needs the notes sorted by offset, which they are because the bytes only grow.
// `last_code_` is an offset on the stream the code came from, so ask before selecting another.
int ByteStreams::noted_line() const {
  const std::vector<NotedLine>& lines = streams_[current_].lines;
  const auto noted = std::ranges::lower_bound(lines, last_code_, {}, &NotedLine::at);
  return noted != lines.end() && noted->at == last_code_ ? noted->line : 0;
}

Code ByteStreams::read_code() {
  last_code_ = streams_[current_].read;
  return static_cast<Code>(read_byte());
}

int ByteStreams::read_int() {
  const std::string_view bytes = take(int_bytes);
  int value = 0;
  for (int i = 0; i < int_bytes; ++i) value |= static_cast<unsigned char>(bytes[i]) << i * CHAR_BIT;
  return value;
}

void ByteStreams::print_sizes(const RunStreams& console) const {
  constexpr int left_aligned_width = -7;
  for (std::size_t k = 0; k < streams_.size(); ++k) {
    const std::string& bytes = streams_[k].bytes;
    if (bytes.empty() && k >= first_streams) return;
    console.put_line(osif::int_text_width(std::ssize(bytes), left_aligned_width) +
                     " bytes used in stream " + std::to_string(k));
  }
}

std::string_view ByteStreams::take(std::size_t count) {
  Stream& stream = streams_[current_];
  // `read` never passes the size, so the subtraction cannot wrap.
  ASSERT("SHELL: incomplete stream", count <= stream.bytes.size() - stream.read);
  const std::string_view bytes(stream.bytes.data() + stream.read, count);
  stream.read += count;
  return bytes;
}

}  // namespace vantel
