/*
 * Scans one symbol of a format text, choosing a scanner by the class of the first character.
 * Letters, numbers and strings are read straight from the line. Words and operators go to the
 * ordinary lexer, and the line is put back unless the result has a meaning in a format.
 */
#include "quarvel/frontend/lexis/format_scanner.h"

#include <algorithm>
#include <string_view>

namespace vantel::frontend {
namespace {

Symbol letter_symbol(char c) {
  if (c == '.') return Symbol::point;
  if (c < 'a' || c > 'z') return Symbol::none;
  // This needs letter_a to letter_z to be 26 consecutive values of Symbol. Many of them share
  // values with other symbols, so a symbol inserted among those would shift the letters.
  return Symbol(static_cast<int>(Symbol::letter_a) + (c - 'a'));
}

// An "s" that suppresses a frame reads as that frame.
Symbol scan_letter(SourceLine& line) {
  constexpr std::string_view suppressible = "daei.";
  if (line.last() == 's') {
    line.read_past_blanks();
    // So "s d" gives letter_d, while "sx" gives letter_s and leaves the x to be read next.
    if (suppressible.find(line.last()) == suppressible.npos) {
      line.unread();
      return Symbol::letter_s;
    }
  }
  return letter_symbol(line.last());
}

// `radix` is 0 for a plain string.
Symbol scan_string(SourceLine& line, Reporter& reporter, int radix) {
  for (;;) {
    const CharEntry next = line.read();
    if (line.at_end()) {
      reporter.report(Message::string_over_newline);
      break;
    }
    if (next.char_class == CharClass::string_quote) {
      // A doubled quote continues the string. At both exits from the loop one character too many
      // has been read, so the one unread below serves them both.
      if (line.read().char_class != CharClass::string_quote) break;
    } else if (radix != 0 && next.char_class != CharClass::blank && next.value >= radix) {
      reporter.report(Message::illegal_radix_character);
    }
  }
  line.unread();
  return Symbol::string;
}

Symbol scan_number(SourceLine& line, Reporter& reporter, CharEntry first) {
  int value = 0;
  CharEntry next = first;
  // The value is held at 17, which is enough to show that it is no radix and cannot overflow: 17 *
  // 10 + 9 is cut to 17 again.
  for (; next.char_class == CharClass::digit; next = line.read_past_blanks())
    value = std::min(value * decimal + next.value, max_radix + 1);
  if (next.value != letter_value('r')) {
    line.unread();
    return Symbol::replicator;
  }
  if (value > max_radix) reporter.report(Message::illegal_radix);
  if (line.read().char_class == CharClass::string_quote)
    return scan_string(line, reporter, std::min(value, max_radix));
  line.unread();
  return Symbol::radix;
}

Code scan_other(SourceLine& line, Lexer& lexer) {
  const char first = line.last();
  const std::size_t behind_first = line.position();
  line.unread();
  const Code code = lexer.next_symbol();
  if (is_comment_mark(code)) return code;

  // The lexer may have taken more than one character, as when a point strop makes a word of ".d".
  // Unless that is a comment mark, the point alone is then taken and the d is left for the next
  // call.
  if (line.position() == behind_first) {
    if (code == code_of(StandardOperator::plus)) return code_of(Symbol::plus);
    if (code == code_of(StandardOperator::minus)) return code_of(Symbol::minus);
    if (code <= Code::close_round || code == code_of(Symbol::comma) ||
        code == code_of(Symbol::dollar))
      return code;
  }
  line.go_back_to(first == '.' ? behind_first : behind_first - 1);
  return code_of(first == '.' ? Symbol::point : Symbol::none);
}

}  // namespace

Code next_format_symbol(SourceLine& line, Lexer& lexer, Reporter& reporter) {
  for (;;) {
    const CharEntry entry = line.read_past_blanks();
    switch (entry.char_class) {
      case CharClass::illegal: reporter.report(Message::character_not_recognised); break;
      case CharClass::blank: return Code::end_of_line;
      case CharClass::letter: return code_of(scan_letter(line));
      case CharClass::digit: return code_of(scan_number(line, reporter, entry));
      case CharClass::string_quote: return code_of(scan_string(line, reporter, 0));
      case CharClass::bold_letter:
      case CharClass::point_strop:
      case CharClass::quote_strop:
      case CharClass::symbol:
      case CharClass::operator_start:
      case CharClass::operator_part: return scan_other(line, lexer);
    }
  }
}

}  // namespace vantel::frontend
