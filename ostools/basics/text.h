// Characters and texts as the command language sees them. Letters are those of ASCII.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace ostools {

// Control characters and every byte beyond ASCII count as blanks.
constexpr bool is_blank(char c) { return static_cast<signed char>(c) <= ' '; }
constexpr bool is_separator(char c) { return is_blank(c) || c == ','; }
constexpr bool is_visible_space(char c) { return c == '_'; }
constexpr bool is_digit(char c) { return '0' <= c && c <= '9'; }
constexpr bool is_lower(char c) { return 'a' <= c && c <= 'z'; }
constexpr bool is_upper(char c) { return 'A' <= c && c <= 'Z'; }
constexpr bool is_letter(char c) { return is_lower(c) || is_upper(c); }
constexpr bool char_in(char c, std::string_view set) { return set.find(c) != set.npos; }

constexpr char to_upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char to_lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
void to_upper(std::span<char> text);
void to_lower(std::span<char> text);

// Fill a row with blanks, or with zeros.
void clear_row(std::span<char> row);
void clear_row(std::span<int> row);

// Reads blanks, a sign and digits. Sets `error`, and never clears it, if the text is blank, goes on
// after the digits, or is beyond the range of INT.
int text_to_int(std::string_view text, bool& error);

// A text longer than the field is a system error.
std::string left_justify(std::string_view text, std::size_t width);
std::string right_justify(std::string_view text, std::size_t width);

// Takes what precedes the first separator off `text`, together with the separators that follow.
std::string_view split_word(std::string_view& text, char separator);

// Report a system error, and a fatal error, to the current error procedure.
void raise_text(std::string text);
void fatal_command_error(std::string text);

}  // namespace ostools
