// A set of up to 32 options in one word. Option n is the bit of value 2 to the power n - 1.
#pragma once

#include <cstdint>

#include "ostools/basics/integers.h"

namespace ostools {

struct OPTIONS {
  std::uint32_t bits = 0;

  bool operator==(const OPTIONS&) const = default;
};

constexpr OPTIONS no_options;

// A number outside 1 to 32 denotes no option.
constexpr OPTIONS option(int n) {
  return 1 <= n && n <= bits_per_int ? OPTIONS{1u << (n - 1)} : no_options;
}

constexpr OPTIONS option_union(OPTIONS a, OPTIONS b) { return {a.bits | b.bits}; }
constexpr OPTIONS option_difference(OPTIONS a, OPTIONS b) { return {a.bits & ~b.bits}; }
constexpr void add_options(OPTIONS& a, OPTIONS b) { a = option_union(a, b); }
constexpr void remove_options(OPTIONS& a, OPTIONS b) { a = option_difference(a, b); }

constexpr bool shares_option(OPTIONS a, OPTIONS b) { return (a.bits & b.bits) != 0; }
constexpr bool shares_none(OPTIONS a, OPTIONS b) { return !shares_option(a, b); }
constexpr bool has_option(OPTIONS a, int n) { return shares_option(a, option(n)); }
constexpr bool lacks_option(OPTIONS a, int n) { return !has_option(a, n); }

}  // namespace ostools
