/*
 * Scans one symbol of the current line: the class of its first character picks the scanner, and
 * the scanner returns a code. What the code cannot carry, such as the text of a tag, word or
 * denotation, stays in members that later symbols overwrite, so it has to be fetched before the
 * next scan. A scanner that has read past its symbol steps back, since the next call begins by
 * reading. After an error a code is still given, and some errors silence the reporter as well.
 */
#include "quarvel/frontend/lexis/lexer.h"

namespace vantel::frontend {
namespace {

constexpr int min_radix = 2;
// Digits are added while the value is no larger than this, so the most it can reach is 16777215 *
// 16 + 15 = 268435455, which fits a 32-bit int.
constexpr int largest_exact_value = (1 << 24) - 1;

constexpr char no_radix_letter = '0';

constexpr char radix_letter(int radix) {
  switch (radix) {
    case 2: return '2';
    case 4: return '4';
    case 8: return '8';
    case decimal: return Denotation::integer_letter;
    case max_radix: return 'g';
    default: return no_radix_letter;  // A radix the language does not have.
  }
}

// The lower bound keeps out bold letters, whose value is a complement and thus negative.
bool is_digit_of(CharEntry entry, int radix) { return entry.value >= 0 && entry.value < radix; }

bool is_letter_or_digit(CharEntry entry) {
  return entry.char_class == CharClass::letter || entry.char_class == CharClass::digit;
}

void append_to_name(std::string& name, char c) {
  // Characters beyond the limit are dropped without a report, so longer names that agree up to it
  // become the same name.
  if (name.size() < max_name_length) name += c;
}

}  // namespace

Lexer::Lexer(const FrontEndServices& services, SourceLine& line, Reporter& reporter)
    : line_(line), reporter_(reporter), dialect_{services.length_naming, services.optbool} {}

Code Lexer::next_symbol(bool in_comment) {
  for (;;) {
    const CharEntry entry = line_.read_past_blanks();
    switch (entry.char_class) {
      case CharClass::illegal: reporter_.report(Message::character_not_recognised); break;
      case CharClass::blank: return Code::end_of_line;
      case CharClass::letter: return scan_tag();
      case CharClass::digit: return scan_number(entry);
      case CharClass::string_quote: return scan_string();
      case CharClass::bold_letter: return scan_bold_word(entry);
      case CharClass::point_strop:
      case CharClass::quote_strop: return scan_stropped_word(entry, in_comment);
      case CharClass::symbol:
      case CharClass::operator_start:
      case CharClass::operator_part: return scan_operator(entry);
    }
  }
}

bool Lexer::accept_colon() {
  const std::size_t start = line_.position();
  // The character behind the colon is read too, so that a colon which begins a longer operator is
  // refused. After a refusal the line is back where it was, before any blanks that were skipped.
  const bool colon = Code(line_.read_past_blanks().value) == Code::colon &&
                     line_.read().char_class != CharClass::operator_part;
  line_.go_back_to(colon ? line_.position() - 1 : start);
  return colon;
}

Code Lexer::scan_tag() {
  tag_.clear();
  do append_to_name(tag_, line_.last());
  while (is_letter_or_digit(line_.read_past_blanks()));
  line_.unread();
  return Code::tag;
}

Code Lexer::scan_number(CharEntry first) {
  std::string& text = denotation_.text;
  // A fresh 12 gives the text "a12" and the value 12; a continued number adds its digits to the
  // text already there.
  if (!denotation_.continues) text = Denotation::integer_letter;
  denotation_.continues = false;
  CharEntry next = scan_digits(first, decimal);

  const bool has_radix = next.value == letter_value('r');
  if (has_radix) {
    int radix = denotation_.value;
    if (radix < min_radix || radix > max_radix) {
      reporter_.report(Message::illegal_radix);
      radix = max_radix;
    }
    next = line_.read_past_blanks();
    if (next.char_class == CharClass::string_quote) return scan_radix_string(radix);
    // 2r101 arrives here with the text "a2" and the value 2, and leaves with "2101" and 5. A radix
    // such as 3 is within the range but has no letter, so it is reported here.
    text = radix_letter(radix);
    if (text[0] == no_radix_letter) reporter_.report(Message::illegal_radix);
    next = scan_digits(next, radix);
  }

  // The e is taken with the number and not unread. In radix 16 it is a digit, so scan_digits has
  // already passed over it.
  if (next.value == letter_value('e')) return Code::mantissa;
  line_.unread();
  denotation_.place = line_.place();
  if (has_radix && text.size() == 1) report_and_suppress(Message::illegal_symbol_after_r);
  return code_of(has_radix ? Symbol::radix_number : Symbol::integer);
}

// Gives the character behind the digits.
CharEntry Lexer::scan_digits(CharEntry first, int radix) {
  denotation_.value = 0;
  CharEntry next = first;
  for (; is_digit_of(next, radix); next = line_.read_past_blanks()) {
    denotation_.text += line_.last();
    if (denotation_.value <= largest_exact_value)
      denotation_.value = denotation_.value * radix + next.value;
  }
  return next;
}

// The text is the groups of digits with one blank between each two.
Code Lexer::scan_radix_string(int radix) {
  // Members that are not named here are reset, which clears the text, the count and continues.
  denotation_ = {.value = denotation_.value, .radix = radix};
  bool in_group = false;
  for (CharEntry next = line_.read(); next.char_class != CharClass::string_quote;
       next = line_.read()) {
    if (line_.at_end()) {
      report_and_suppress(Message::string_over_newline);
      line_.unread();
      break;
    }
    if (next.char_class == CharClass::blank) {
      in_group = false;
    } else if (!is_digit_of(next, radix)) {
      reporter_.report(Message::illegal_radix_character);
    } else {
      // The count rises at the first digit of each group, and no blank goes before the first
      // group, so "10  11" gives the text "10 11" and the count 2.
      if (!in_group && denotation_.count++ > 0) denotation_.text += ' ';
      denotation_.text += line_.last();
      in_group = true;
    }
  }
  return code_of(Symbol::string);
}

Code Lexer::scan_string() {
  denotation_ = {.value = denotation_.value};
  for (;;) {
    const bool quote = line_.read().char_class == CharClass::string_quote;
    if (line_.at_end()) {
      report_and_suppress(Message::string_over_newline);
      break;
    }
    // Of a doubled quote the second is now the last character read, and it is appended once. Four
    // quotes in a row thus denote a string of one quote.
    if (quote && line_.read().char_class != CharClass::string_quote) break;
    denotation_.text += line_.last();
  }
  line_.unread();
  denotation_.count = static_cast<int>(denotation_.text.size());
  return code_of(Symbol::string);
}

Code Lexer::scan_bold_word(CharEntry first) {
  word_.clear();
  word_is_bold_ = true;
  for (CharEntry next = first;; next = line_.read()) {
    if (next.char_class == CharClass::bold_letter) {
      // The table holds for a bold letter the complement of the character to be kept.
      append_to_name(word_, static_cast<char>(~next.value));
    } else if (next.char_class == CharClass::digit) {
      append_to_name(word_, line_.last());
    } else {
      line_.unread();
      return lookup_word(word_, dialect_);
    }
  }
}

Code Lexer::scan_stropped_word(CharEntry strop, bool in_comment) {
  CharEntry next = line_.read();
  if (next.char_class != CharClass::letter) {
    line_.unread();
    return Code(strop.value);
  }
  word_.clear();
  word_is_bold_ = true;
  for (; is_letter_or_digit(next); next = line_.read()) append_to_name(word_, line_.last());

  const bool quoted = strop.char_class == CharClass::quote_strop;
  if (!quoted || next.char_class != CharClass::quote_strop) {
    line_.unread();
    // In a comment a quote may be mere punctuation, so one without a partner draws no report.
    if (quoted && in_comment) return code_of(Symbol::none);
    if (quoted) report_and_suppress(Message::missing_strop);
  }
  return lookup_word(word_, dialect_);
}

Code Lexer::scan_operator(CharEntry first) {
  word_ = line_.last();
  word_is_bold_ = false;
  // A character of class symbol stands alone, even if operator characters follow it.
  if (first.char_class != CharClass::symbol) {
    while (line_.read().char_class == CharClass::operator_part) append_to_name(word_, line_.last());
    line_.unread();
  }
  return word_.size() == 1 ? Code(first.value) : lookup_operator(word_);
}

void Lexer::report_and_suppress(Message message) {
  // The report has to come first, or it could be suppressed itself.
  reporter_.report(message);
  reporter_.suppress();
}

}  // namespace vantel::frontend
