// INT arithmetic that notices overflow, and a compact encoding of integers as bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>

namespace ostools {

constexpr int max_int = std::numeric_limits<std::int32_t>::max();
constexpr int min_int = std::numeric_limits<std::int32_t>::min();
constexpr int bytes_per_int = sizeof(std::int32_t);
constexpr int bits_per_int = std::numeric_limits<std::uint32_t>::digits;

constexpr bool fits_int(std::int64_t value) { return min_int <= value && value <= max_int; }

// On overflow, of either sign, these give `max_int` and set the flag. They never clear it.
int add_with_overflow(int a, int b, bool& overflow);
int subtract_with_overflow(int a, int b, bool& overflow);
int multiply_with_overflow(int a, int b, bool& overflow);

// A short code is one byte. Any other is a byte that exceeds `max_short_code` by the number of
// significant bytes, and then those, the highest first.
constexpr int max_short_code = 251;
void put_code(const std::function<void(std::uint8_t)>& put_byte, int code);
int get_code(const std::function<std::uint8_t()>& get_byte);

}  // namespace ostools
