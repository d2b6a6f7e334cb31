/*
 * Turns a coded number into the text of a C literal, and reads such text back into a number.
 * number_denotation passes the code letter and digits to c_literal, which picks the writer for an
 * integer, a real or bits, and then adds a cast where the mode has a length. denoted_integer and
 * denoted_bits undo this by peeling off the cast and parsing what is left, so the forms written
 * and the forms read must change together. largest_int and all_bits supply the limits, chosen by
 * the mode's standard C name.
 */
#include "quarvel/codegen/values/denotations.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace vantel::codegen {
namespace {

constexpr char integer_code = 'a';
constexpr char real_code = 'r';
constexpr int decimal = 10;
constexpr int octal = 8;
constexpr int hexadecimal = 16;

// Nothing when no C type could hold it.
std::optional<std::uint64_t> digits_value(std::string_view digits, int radix) {
  std::uint64_t value = 0;
  const auto outcome = std::from_chars(digits.data(), digits.data() + digits.size(), value, radix);
  // Empty digits are a different failure, which leaves the value at 0, so they count as zero here.
  if (outcome.ec == std::errc::result_out_of_range) return std::nullopt;
  return value;
}

// A name other than the three tested gets the 64-bit limit.
std::uint64_t largest_int(std::string_view c_name) {
  if (c_name == "SSINT") return INT8_MAX;
  if (c_name == "SINT") return INT16_MAX;
  return c_name == "INT" ? INT32_MAX : INT64_MAX;
}

// Two hexadecimal digits for each byte make room for the largest value, so the conversion cannot
// run out of space. 31 gives "1f".
std::string hex_digits(std::uint64_t value) {
  char digits[2 * sizeof value];
  return {digits, std::to_chars(digits, std::end(digits), value, hexadecimal).ptr};
}

// Leading zeros go, since they would make it octal. The front end lets the one beyond the largest
// through only as the operand of a monadic minus, and C has no type that would hold that for LONG.
// So it is written as the least, which no positive literal can be.
std::string integer_literal(CEmitter& e, Mode mode, std::string_view digits, ValueFlags& flags) {
  const std::optional<std::uint64_t> value = digits_value(digits, decimal);
  const std::uint64_t largest = largest_int(e.types.standard_c_name(mode));
  // For SSINT the largest is 127: 127 is written as it is, 128 becomes "(-127 - 1)", and 129 is an
  // error. Digits that overflow 64 bits are an error too, and are then written as 0.
  if (!value || *value > largest + 1) e.driver.diagnostics.error_message(Message::int_too_big);
  if (value != largest + 1) return std::to_string(value.value_or(0));
  flags |= ValueFlag::least;
  return concat("(-", std::to_string(largest), largest > INT32_MAX ? "L" : "", " - 1)");
}

// One leading zero may stay, since C reads a floating constant as decimal even so: "007.5" gives
// "07.5".
std::string real_literal(std::string_view text) {
  while (text.starts_with("00")) text.remove_prefix(1);
  return std::string(text);
}

std::string bits_literal(CEmitter& e, Mode mode, char code, std::string_view digits) {
  const std::size_t place = std::string_view("248g").find(code);
  if (place == std::string_view::npos) {
    e.driver.diagnostics.error_message(Message::invalid_bits_radix);
    return "0";
  }
  // The place in "248g" gives the radix: "2" is at 0 and gives 2, "g" is at 3 and gives 16.
  const int radix = 2 << place;
  const std::optional<std::uint64_t> value = digits_value(digits, radix);

  // Digits that C can read are passed on, and cut to the mode's width there.
  if (value && !digits.empty() && radix >= octal)
    return concat(radix == octal ? "0" : "0X", digits, 'U');
  // Digits of radix 2 or 4 are converted, so their value is checked against the mode's width here:
  // code "2" with "101" is 5 and gives "0X5U". Empty digits give "0X0U".
  if (!value || *value > all_bits(e, mode))
    e.driver.diagnostics.error_message(Message::bits_too_big);
  return concat("0X", hex_digits(value.value_or(0)), 'U');
}

std::string c_literal(CEmitter& e, const LoadNumber& number, ValueFlags& flags) {
  const char code = number.text.front();
  const std::string_view rest = std::string_view(number.text).substr(1);
  if (code == integer_code) return integer_literal(e, number.mode, rest, flags);
  if (code != real_code) return bits_literal(e, number.mode, code, rest);
  const bool is_long = e.types.standard_c_name(number.mode).starts_with('L');
  return real_literal(rest) + (is_long ? "L" : "");
}

constexpr std::string_view least_start = "(-", least_end = " - 1)";

std::optional<long long> digits_number(std::string_view digits) {
  long long number = 0;
  const auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The whole text must be one number, so "7 + 1" gives nothing.
  if (fault != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

// The literal within a cast to a type of the run-time header, or nothing.
std::optional<std::string_view> without_cast(std::string_view text) {
  if (!text.starts_with("((A68_") || !text.ends_with(')')) return text;
  // In "((A68_LINT )7)" the cast ends at 10, so the literal starts at 12 and is 14 - 10 - 3 = 1
  // character long.
  const std::size_t cast_end = text.find(" )");
  if (cast_end == std::string_view::npos) return std::nullopt;
  return text.substr(cast_end + 2, text.size() - cast_end - 3);
}

}  // namespace

bool has_bits(Mode mode) { return family_of(mode) == Family::bits || mode == bool_mode; }

std::uint64_t all_bits(const CEmitter& e, Mode mode) {
  const std::string c_name = e.types.standard_c_name(mode);
  if (c_name == "BOOL") return 1;
  if (c_name == "SSBITS") return UINT8_MAX;
  if (c_name == "SBITS") return UINT16_MAX;
  return c_name == "BITS" ? UINT32_MAX : UINT64_MAX;
}

std::optional<long long> denoted_integer(std::string_view text) {
  const std::optional<std::string_view> literal = without_cast(text);
  if (!literal) return std::nullopt;
  text = *literal;
  if (!text.starts_with(least_start) || !text.ends_with(least_end)) return digits_number(text);
  text = text.substr(least_start.size(), text.size() - least_start.size() - least_end.size());
  if (text.ends_with('L')) text.remove_suffix(1);
  const std::optional<long long> largest = digits_number(text);
  if (!largest) return std::nullopt;
  // "(-127 - 1)" has the digits 127 and gives -128. Negating before subtracting keeps the least
  // 64-bit value in range, since its positive counterpart would not fit.
  return -*largest - 1;
}

std::optional<std::uint64_t> denoted_bits(std::string_view text) {
  if (text == "A68_TRUE" || text == "A68_FALSE") return text == "A68_TRUE";
  const std::optional<std::string_view> literal = without_cast(text);
  if (!literal || !literal->starts_with('0') || !literal->ends_with('U')) return std::nullopt;
  // "0X1fU" leaves "X1f", which is read as 31, and "017U" leaves "17", which is read in octal as
  // 15.
  text = literal->substr(1, literal->size() - 2);
  const bool is_hexadecimal = text.starts_with('X');
  if (is_hexadecimal) text.remove_prefix(1);
  std::uint64_t bits = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), bits,
                                            is_hexadecimal ? hexadecimal : octal);
  if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return bits;
}

Value number_denotation(CEmitter& e, const LoadNumber& number) {
  ASSERT("DENOTATIONS - empty denotation", !number.text.empty());
  ValueFlags flags = ValueFlag::literal;
  // This comes before the fragment is made, because it may add ValueFlag::least to the flags.
  std::string text = c_literal(e, number, flags);
  if (length_of(number.mode) != 0) text = bracket(e.types.c_cast(number.mode) + text);
  return fragment(number.mode, flags, std::move(text));
}

}  // namespace vantel::codegen
