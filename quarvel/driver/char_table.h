// What each character of a source means to the lexer. The options that choose the stropping
// change the language only by changing this table.
#pragma once

#include <array>

namespace vantel {

enum class CharClass {
  illegal,
  blank,
  letter,  // Of a tag. Its value is that of a digit: "a" is 10, "z" 35 and "_" 36.
  digit,
  string_quote,
  bold_letter,  // Its value is the bitwise complement of the lower-case letter.
  point_strop,
  quote_strop,

  // The value of these is the code of the symbol that the character is by itself.
  symbol,
  operator_start,  // Only begins an operator symbol.
  operator_part,   // Begins or continues one.
};

// The lexer's codes of the characters that are symbols by themselves, which the front end gives
// the same values among all of its codes.
// clang-format off
enum class CharCode {
  bar = 45, open_round = 50, close_round = 54, hash = 62, open_brace = 67, close_brace = 68,
  colon = 84, semicolon = 111, comma = 128, point = 130, at = 154, sub = 159, dollar = 160,
  bus = 161, exponent = 175,
  plus = 200, minus = 201, less = 206, greater = 207, equal = 210, times = 212, divide = 213,
  over = 214, i = 217, conjunction = 229, up = 233,
};
// clang-format on

struct CharEntry {
  static constexpr int no_value = 100;  // Greater than any digit.

  CharClass char_class = CharClass::illegal;
  int value = no_value;
};

struct CharOptions {
  bool dot = false;    // Bold words are written .begin
  bool quote = false;  // Bold words are written 'begin'
  bool tilde = false;  // "~" may stand in a tag.
};

class CharTable {
 public:
  explicit CharTable(CharOptions options = {});

  const CharEntry& operator[](char c) const { return entries_[static_cast<unsigned char>(c)]; }

 private:
  void set(char c, CharEntry entry) { entries_[static_cast<unsigned char>(c)] = entry; }

  std::array<CharEntry, 256> entries_;
};

}  // namespace vantel
