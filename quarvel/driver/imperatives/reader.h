// The reading side of the imperative streams: gives the code generator its imperatives in their
// final order, moving from stream to stream where the directives say.
#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>

#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/imperatives/byte_streams.h"
#include "quarvel/driver/records/imperative.h"

namespace vantel {

class ImperativeReader {
 public:
  // `on_line` is told of each change of source line as it is passed.
  ImperativeReader(ByteStreams& streams, std::function<void(int line)> on_line);

  // Each imperative is read in these two steps.
  Code read_code_byte();
  ReadImperative decode(Code code);

 private:
  enum class Pieces { joined, as_lines, as_c_text };

  ReadImperative decode_load(Code code);
  ReadImperative decode_single(Code code);
  ReadImperative decode_operation(Code code);

  // The operands of `code`, of the types that its Layout names, in that order.
  template <Code code>
  typename Layout<code>::Tuple read() {
    static_assert(!Layout<code>::is_range);
    return read_operands(std::type_identity<typename Layout<code>::Tuple>());
  }

  // For a code of the range `base`: what is added to the base, and then the operands.
  template <Code base>
  typename Layout<base>::Written read_member(Code code) {
    using Added = typename Layout<base>::Added;
    return std::tuple_cat(std::tuple(IntForm<Added>::from_int(code - base)),
                          read_operands(std::type_identity<typename Layout<base>::Tuple>()));
  }

  template <class... Operands>
  std::tuple<Operands...> read_operands(std::type_identity<std::tuple<Operands...>>) {
    return {streams_.read_operand<Operands>()...};  // In order, as in every braced list.
  }

  std::string read_xchars(Pieces form);

  ByteStreams& streams_;
  std::function<void(int line)> on_line_;
};

}  // namespace vantel
