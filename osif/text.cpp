/*
 * Small text helpers: letter case, searching, numbers to and from text, and characters packed into
 * a 32-bit word. Positions count from 1, so 0 means not found, and the position of the last
 * character to keep is also a length, which strip_trailing relies on.
 */
#include "osif/text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>

#include "a68library/Asupport/faults.h"

namespace osif {
namespace {

std::string shift_letters(std::string_view text, char from, char to) {
  std::string shifted(text);
  for (char& c : shifted)
    if (c >= from && c <= from + ('z' - 'a')) c = static_cast<char>(c - from + to);
  return shifted;
}

std::string padding(std::int64_t width, std::size_t used, char fill) {
  // Signed and cut off at 0, or text wider than the field would ask for an enormous string.
  return std::string(std::max<std::int64_t>(0, width - static_cast<std::int64_t>(used)), fill);
}

// How far the first of `count` packed characters lies from the low end of the word.
int first_shift(std::size_t count) {
  if (count > sizeof(std::int32_t)) A_ERROR("Vector trimscript out of bounds");
  // Three characters start at bit 8, four at bit 0. None gives 32, but then no character is
  // shifted.
  return static_cast<int>(sizeof(std::int32_t) - count) * CHAR_BIT;
}

}  // namespace

std::string join_strings(std::span<const std::string> strings) {
  std::string joined;
  for (const std::string& text : strings) joined += text;
  return joined;
}

std::string upper_case(std::string_view text) { return shift_letters(text, 'a', 'A'); }

std::string lower_case(std::string_view text) { return shift_letters(text, 'A', 'a'); }

std::string capitalise(std::string_view text) {
  if (text.empty()) A_ERROR("Subscript out of bounds");
  return upper_case(text.substr(0, 1)).append(text.substr(1));
}

std::string in_quotes(std::string_view text) { return '"' + std::string(text) + '"'; }

// When nothing is found, npos + 1 wraps to 0.
int char_index(char c, std::string_view text) { return static_cast<int>(text.find(c) + 1); }

int last_not_char(char c, std::string_view text) {
  return static_cast<int>(text.find_last_not_of(c) + 1);
}

std::string_view strip_trailing(char c, std::string_view text) {
  return text.substr(0, last_not_char(c, text));
}

bool string_to_int(std::int32_t& value, std::string_view text) {
  text = strip_trailing(' ', text);
  if (text.empty()) return false;
  // Some character other than a blank is left here, so the search cannot fail.
  text.remove_prefix(text.find_first_not_of(' '));
  // from_chars takes '-' but not '+'. In "+-5" the plus is kept, so that the text is refused.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);

  std::int32_t number;
  const char* const end = text.data() + text.size();
  const std::from_chars_result read = std::from_chars(text.data(), end, number);
  // Refuses "12x" and "2147483648" alike, leaving `value` as it was.
  if (read.ec != std::errc() || read.ptr != end) return false;
  value = number;
  return true;
}

std::string int_text_width(std::int64_t value, int width) {
  const std::string digits = std::to_string(value);
  const std::string blanks = padding(std::llabs(width), digits.size(), ' ');
  // With width 5, 42 gets three blanks before it; with -5, three after it.
  return width < 0 ? digits + blanks : blanks + digits;
}

std::string hex_text(std::uint32_t value, int digits) {
  if (value == 0 && digits == 0) return "";
  char buffer[2 * sizeof value];
  const std::string text(buffer, std::to_chars(buffer, std::end(buffer), value, 16).ptr);
  // 255 with 4 digits gives "00ff". A longer number is not cut.
  return padding(digits, text.size(), '0') + text;
}

// The first character takes the lowest bits in use: "ab" goes to shifts 16 and 24 and gives
// 0x62610000.
std::int32_t pack_chars(std::string_view text) {
  std::uint32_t packed = 0;
  int shift = first_shift(text.size());
  for (const unsigned char c : text) {
    packed |= std::uint32_t{c} << shift;
    shift += CHAR_BIT;
  }
  return static_cast<std::int32_t>(packed);
}

// To get the same characters back, `text` must be as long as what was packed.
void unpack_chars(std::span<char> text, std::int32_t packed) {
  int shift = first_shift(text.size());
  for (char& c : text) {
    c = static_cast<char>(packed >> shift);
    shift += CHAR_BIT;
  }
}

}  // namespace osif
