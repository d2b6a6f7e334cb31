// The numbered byte streams of imperatives. All are written first, and then read, each from its
// start. One of them is current at a time, and each remembers how far it has been read.
//
// Beside its bytes a stream keeps the source lines of some of the symbols that its codes stand for,
// which diagnostics name: a code is read under the line that reading had got to when it was put,
// which may be lines past its symbol. The bytes do not carry these, so that neither the streams
// nor the C that they make depend on them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/imperatives/codes.h"

namespace vantel {

class ByteStreams {
 public:
  int current() const { return current_; }
  void select(int stream);

  void put(Code code) { put_byte(static_cast<int>(code)); }
  void put(int value);
  void put(std::string_view text);

  // The line of the symbol of the code that is put next on the current stream.
  void note_line(int line);
  // That of the code read last, or 0 if none was noted.
  int noted_line() const;

  Code read_code();
  int read_int();
  std::string_view read_short_string() { return take(read_byte()); }

  // An operand of an imperative: a text, or a value that travels as an int.
  template <class Operand>
  void put_operand(const Operand& operand) {
    if constexpr (std::is_same_v<Operand, std::string>)
      put(std::string_view(operand));
    else
      put(IntForm<Operand>::to_int(operand));
  }

  template <class Operand>
  Operand read_operand() {
    if constexpr (std::is_same_v<Operand, std::string>)
      return std::string(read_short_string());
    else
      return IntForm<Operand>::from_int(read_int());
  }

  void print_sizes(const RunStreams& console) const;

 private:
  struct NotedLine {
    std::size_t at;  // Where the code begins among the bytes.
    int line;
  };

  struct Stream {
    std::string bytes;
    std::size_t read = 0;
    std::vector<NotedLine> lines;  // In the order of the bytes.
  };

  // These always exist, even if nothing is put on them.
  static constexpr std::size_t first_streams = 2;

  void put_byte(int byte) { streams_[current_].bytes += static_cast<char>(byte); }
  int read_byte() { return static_cast<unsigned char>(take(1)[0]); }
  std::string_view take(std::size_t count);

  std::vector<Stream> streams_{first_streams};
  int current_ = 0;
  std::size_t last_code_ = 0;  // Where, on the current stream, the code read last began.
};

}  // namespace vantel
