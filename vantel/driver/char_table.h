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
