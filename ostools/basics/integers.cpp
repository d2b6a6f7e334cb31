#include "ostools/basics/integers.h"

#include <bit>
#include <climits>

namespace ostools {
namespace {

int narrow(std::int64_t exact, bool& overflow) {
  if (fits_int(exact)) return static_cast<int>(exact);
  overflow = true;
  return max_int;
}

}  // namespace

int add_with_overflow(int a, int b, bool& overflow) {
  return narrow(std::int64_t{a} + b, overflow);
}

int subtract_with_overflow(int a, int b, bool& overflow) {
  return narrow(std::int64_t{a} - b, overflow);
}

int multiply_with_overflow(int a, int b, bool& overflow) {
  return narrow(std::int64_t{a} * b, overflow);
}

void put_code(const std::function<void(std::uint8_t)>& put_byte, int code) {
  const auto bits = static_cast<std::uint32_t>(code);
  if (bits <= max_short_code) return put_byte(bits);
  int bytes = bytes_per_int - std::countl_zero(bits) / CHAR_BIT;
  put_byte(max_short_code + bytes);
  while (bytes-- > 0) put_byte(bits >> (bytes * CHAR_BIT));
}

int get_code(const std::function<std::uint8_t()>& get_byte) {
  const int first = get_byte();
  if (first <= max_short_code) return first;
  std::uint32_t bits = 0;
  for (int bytes = first - max_short_code; bytes > 0; --bytes) bits = bits << CHAR_BIT | get_byte();
  return static_cast<int>(bits);
}

}  // namespace ostools
