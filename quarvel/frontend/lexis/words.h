// The vocabulary: the code of every reserved word and of every operator symbol that is longer than
// one character. Single characters take their codes from the character table.
#pragma once

#include <optional>
#include <string_view>

#include "quarvel/driver/messages.h"
#include "quarvel/frontend/lexis/symbol.h"
#include "quarvel/frontend/operators/standard_operators.h"

namespace vantel::frontend {

// What the lexer yields. The values are shared with the character table.
// clang-format off
enum class Code {
  elif = 43, ouse,
  bar, then, in, else_, out,
  open_round, begin, if_, case_,
  close_round, end, fi, esac,
  co = 60, comment, hash, pr = 65, pragmat, open_brace, close_brace,
  end_of_line = 80, tag = 82,
  mantissa,  // Digits and the "e" behind them.
  colon,
  first_symbol = 100,  // From here on, each code stands for one Symbol.
  unknown_word = first_symbol + static_cast<int>(Symbol::new_word),
  unknown_operator = first_symbol + static_cast<int>(Symbol::new_operator),
  first_operator = 200,  // And from here on for one StandardOperator.
};
// clang-format on

constexpr Code code_of(Symbol symbol) {
  return Code(static_cast<int>(Code::first_symbol) + static_cast<int>(symbol));
}
constexpr Code code_of(StandardOperator op) {
  return Code(static_cast<int>(Code::first_operator) + static_cast<int>(op));
}

constexpr Symbol symbol_of(Code code) {
  return Symbol(static_cast<int>(code) - static_cast<int>(Code::first_symbol));
}
constexpr std::optional<StandardOperator> operator_of(Code code) {
  if (code < Code::first_operator) return std::nullopt;
  return StandardOperator(static_cast<int>(code) - static_cast<int>(Code::first_operator));
}

constexpr bool is_comment_mark(Code code) { return code >= Code::co && code <= Code::close_brace; }

struct Dialect {
  LengthNaming length_naming;
  bool optbool;
};

// `word` is in lower case.
Code lookup_word(std::string_view word, Dialect dialect);
Code lookup_operator(std::string_view symbol);

}  // namespace vantel::frontend
