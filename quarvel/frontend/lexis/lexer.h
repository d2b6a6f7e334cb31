// The lexer scans one symbol of the current line and gives its code. It knows characters only by
// the character table, so the stroppings differ in nothing but that table. Blanks mean nothing
// inside tags and numbers. No error stops it.
#pragma once

#include <string>

#include "quarvel/frontend/lexis/source_line.h"
#include "quarvel/frontend/lexis/words.h"
#include "quarvel/frontend/reporting/reporter.h"

namespace vantel::frontend {

constexpr int letter_value(char letter) { return letter - 'a' + 10; }

inline constexpr int decimal = 10;
inline constexpr int max_radix = 16;

// The last number or string. A real denotation is several symbols, which the parser joins here.
struct Denotation {
  // The text of a number begins with one of these, or with the letter of another radix.
  static constexpr char integer_letter = 'a';
  static constexpr char real_letter = 'r';

  std::string text;
  int value = 0;           // Of the last digits; it stops growing once it is too large for any use.
  int count = 0;           // Of the characters that a string denotes.
  int radix = 0;           // Of a string of digit groups.
  bool continues = false;  // The next digits belong to this number.
  SourcePlace place;       // Of the last digits of a number.
};

class Lexer {
 public:
  Lexer(const FrontEndServices& services, SourceLine& line, Reporter& reporter);

  Code next_symbol(bool in_comment = false);

  // Takes the next symbol of the line if it is a colon.
  bool accept_colon();

  const std::string& tag() const { return tag_; }
  // The last bold word, in lower case, or operator symbol.
  const std::string& word() const { return word_; }
  bool word_is_bold() const { return word_is_bold_; }
  Denotation& denotation() { return denotation_; }

 private:
  Code scan_tag();
  Code scan_number(CharEntry first);
  CharEntry scan_digits(CharEntry first, int radix);
  Code scan_radix_string(int radix);
  Code scan_string();
  Code scan_bold_word(CharEntry first);
  Code scan_stropped_word(CharEntry strop, bool in_comment);
  Code scan_operator(CharEntry first);
  void report_and_suppress(Message message);

  SourceLine& line_;
  Reporter& reporter_;
  Dialect dialect_;
  std::string tag_;
  std::string word_;
  bool word_is_bold_ = false;
  Denotation denotation_;
};

}  // namespace vantel::frontend
