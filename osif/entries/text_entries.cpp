// The entry points for strings and numbers.

#include "osif/text.h"

#include "osif/entries/bridge.h"

using namespace osif::bridge;

void join_strings(A_STRINGROW strings, A68_VC* result) { *result = join_row(strings); }

void copy_string(A68_VC text, A68_VC* result) { *result = to_a68(view_of(text)); }

void char_to_string(A68_CHAR c, A68_VC* result) { *result = to_a68(std::string(1, c)); }

// Raising the upper bound takes in one more character, the place of the C terminator, so a text of
// 3 characters comes back with a bound of 4. This relies on to_a68 leaving a character there.
void to_c_string(A68_VC text, A68_VC* result) {
  copy_string(text, result);
  ++result->upb;
}

void from_c_string(const char* text, A68_VC* result) {
  constexpr std::size_t max_length = 16'000'000;
  // The scan stops at one past the limit, so an unterminated text is not followed for ever:
  // 16,000,000 characters pass and 16,000,001 are an error. A null pointer counts as the empty
  // string.
  if (text && strnlen(text, max_length + 1) > max_length)
    A_ERROR("Vector trimscript out of bounds");
  *result = A_c_string_view(text ? text : "");
}

void upper_case(A68_VC text, A68_VC* result) { *result = to_a68(osif::upper_case(view_of(text))); }

void capitalise(A68_VC text, A68_VC* result) { *result = to_a68(osif::capitalise(view_of(text))); }

// The position of the last character other than `c` serves as the new length, so "ab.." stripped
// of '.' keeps 2 characters.
void strip_trailing(A68_CHAR c, A68_VC text, A68_VC* result) {
  *result = A_string_view(text.data, last_not_char(c, text));
}

void trim_trailing(A68_VC text, A68_CHAR c, A68_VC* result) { strip_trailing(c, text, result); }

void fill_chars(A68_VC text, A68_CHAR c) { std::fill_n(text.data, text.upb, c); }

A68_CHAR* string_to_char(A68_CHAR* variable, A68_VC text) {
  // The text must hold exactly one character, so an empty one is an error too and `data[0]` is not
  // read.
  if (text.upb != 1) A_ERROR("A_PVASSIGN: bounds do not match in VECTOR[] assignment");
  *variable = text.data[0];
  return variable;
}

A68_INT char_index(A68_CHAR c, A68_VC text) { return osif::char_index(c, view_of(text)); }

// The index is written even when the character is absent, and is then 0, because positions count
// from 1.
A68_BOOL find_char(A68_CHAR c, A68_INT* index, A68_VC text) {
  *index = char_index(c, text);
  return *index != 0;
}

A68_INT last_not_char(A68_CHAR c, A68_VC text) { return osif::last_not_char(c, view_of(text)); }

A68_INT pack_chars(A68_VC text) { return osif::pack_chars(view_of(text)); }

// The characters are written into `text` itself, and the result is the same vector, not a copy.
void unpack_chars(A68_VC text, A68_INT packed, A68_VC* result) {
  osif::unpack_chars(chars_of(text), packed);
  *result = text;
}

A68_BOOL string_to_int(A68_INT* variable, A68_VC text) {
  return osif::string_to_int(*variable, view_of(text));
}

void int_to_string(A68_INT value, A68_VC* result) { long_text_width(value, 0, result); }

void int_text(A68_INT value, A68_VC* result) { long_text_width(value, 0, result); }

void int_text_width(A68_INT value, A68_INT width, A68_VC* result) {
  long_text_width(value, width, result);
}

// The other integer conversions end here; the `A68_INT` ones widen their value and pass width 0
// when they have none.
void long_text_width(A68_LINT value, A68_INT width, A68_VC* result) {
  *result = to_a68(osif::int_text_width(value, width));
}

// The cast makes a negative value show its 32-bit pattern, so -1 is written as 4294967295 would
// be.
void hex_text(A68_INT value, A68_INT digits, A68_VC* result) {
  *result = to_a68(osif::hex_text(static_cast<std::uint32_t>(value), digits));
}

// Changes the variable and returns its address, so the result can be used as a variable again: 5
// with bits 2 becomes 7.
A68_BITS* or_bits(A68_BITS* variable, A68_BITS bits) { return &(*variable |= bits); }

A68_BITS xor_bits(A68_BITS a, A68_BITS b) { return a ^ b; }

A68_INT max_int(A68_INT a, A68_INT b) { return std::max(a, b); }
