// The numbered byte streams of the SHELL. All are written first, and then read, each from its
// start. One of them is current at a time, and each remembers how far it has been read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "vantel/driver/diagnostics.h"
#include "vantel/driver/shell/codes.h"

namespace vantel {

class ByteStreams {
 public:
  int current() const { return current_; }
  void select(int stream);

  void put(Code code) { put_byte(static_cast<int>(code)); }
  void put(int value);
  void put(std::string_view text);

  Code read_code() { return static_cast<Code>(read_byte()); }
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
  struct Stream {
    std::string bytes;
    std::size_t read = 0;
  };

  // These always exist, even if nothing is put on them.
  static constexpr std::size_t first_streams = 2;

  void put_byte(int byte) { streams_[current_].bytes += static_cast<char>(byte); }
  int read_byte() { return static_cast<unsigned char>(take(1)[0]); }
  std::string_view take(std::size_t count);

  std::vector<Stream> streams_{first_streams};
  int current_ = 0;
};

}  // namespace vantel
