// Small operations on texts and numbers. Letters are those of ASCII, whatever the locale, and
// positions count from 1, with 0 for "none".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace osif {

std::string join_strings(std::span<const std::string> strings);

std::string upper_case(std::string_view text);
std::string lower_case(std::string_view text);

// An empty text is a run-time fault.
std::string capitalise(std::string_view text);

// A text between double quotes, as messages show names.
std::string in_quotes(std::string_view text);

int char_index(char c, std::string_view text);
int last_not_char(char c, std::string_view text);
std::string_view strip_trailing(char c, std::string_view text);

// Reads an optionally signed decimal number between blanks. Leaves `value` alone on failure.
bool string_to_int(std::int32_t& value, std::string_view text);

// Right-aligned in at least `width` characters; left-aligned if `width` is negative.
std::string int_text_width(std::int64_t value, int width);

// Lower case, with zeros in front up to `digits`.
std::string hex_text(std::uint32_t value, int digits);

// Up to four characters in the high end of a word, the last in the highest byte. More are a
// run-time fault.
std::int32_t pack_chars(std::string_view text);
void unpack_chars(std::span<char> text, std::int32_t packed);

}  // namespace osif
