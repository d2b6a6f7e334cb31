#include "quarvel/driver/output/c_strings.h"

#include <algorithm>
#include <climits>

namespace vantel {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_printable(char c) { return c >= ' ' && c <= '~'; }
bool is_separator(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Always three digits, so that a digit that follows cannot join it.
void append_octal_escape(std::string& text, char c) {
  text += '\\';
  for (int shift : {6, 3, 0})
    text += static_cast<char>('0' + (static_cast<unsigned char>(c) >> shift & 7));
}

char radix_character(std::string_view digits, int radix, Diagnostics& diagnostics) {
  constexpr std::string_view hex_digits = "0123456789abcdef";
  int value = 0;
  for (char c : digits) {
    const std::size_t digit = hex_digits.find(c);
    ASSERT("DENOTATIONS - not a hexdigit", digit != hex_digits.npos);
    value = value * radix + static_cast<int>(digit);
    if (value > UCHAR_MAX) {
      diagnostics.error_message(Message::radix_element_too_big);
      return '\0';
    }
  }
  return static_cast<char>(value);
}

}  // namespace

std::string c_string_text(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0' && i + 1 < text.size() && !is_digit(text[i + 1])) {
      result += "\\0";
    } else if (!is_printable(c)) {
      append_octal_escape(result, c);
    } else {
      // A second question mark is escaped, for "??)" would be a trigraph to a C compiler.
      const bool second_question_mark = c == '?' && i > 0 && text[i - 1] == '?';
      if (c == '\\' || c == '"' || (c == '\'' && text.size() == 1) || second_question_mark)
        result += '\\';
      result += c;
    }
  }
  return result;
}

std::string c_comment_text(std::string_view text) {
  std::string result;
  char previous = ' ';
  for (char c : text) {
    if ((previous == '*' && c == '/') || (previous == '/' && c == '*')) result += ' ';
    // A line end could be spliced away by a backslash, and so join a "*" to a "/".
    result += c == '\n' || c == '\r' ? ' ' : c;
    previous = c;
  }
  return result;
}

std::string radix_string_to_chars(std::string_view text, int radix, Diagnostics& diagnostics) {
  if (radix == 0 || text.empty()) return std::string(text);
  std::string chars;
  for (auto start = text.begin();;) {
    const auto end = std::find_if(start, text.end(), is_separator);
    chars += radix_character({start, end}, radix, diagnostics);
    if (end == text.end()) return chars;
    start = end + 1;
  }
}

}  // namespace vantel
