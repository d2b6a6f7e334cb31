// A set of up to 32 options in one word. Option n is the bit of value 2 to the power n - 1.
#pragma once

#include <cstdint>

#include "ostools/basics/integers.h"

namespace ostools {

struct ToolkitOptions {
  std::uint32_t bits = 0;

  bool operator==(const ToolkitOptions&) const = default;
};

constexpr ToolkitOptions no_options;

// A number outside 1 to 32 denotes no option.
constexpr ToolkitOptions option(int n) {
  return 1 <= n && n <= bits_per_int ? ToolkitOptions{1u << (n - 1)} : no_options;
}

constexpr ToolkitOptions option_union(ToolkitOptions a, ToolkitOptions b) {
  return {a.bits | b.bits};
}
constexpr ToolkitOptions option_difference(ToolkitOptions a, ToolkitOptions b) {
  return {a.bits & ~b.bits};
}
constexpr void add_options(ToolkitOptions& a, ToolkitOptions b) { a = option_union(a, b); }
constexpr void remove_options(ToolkitOptions& a, ToolkitOptions b) { a = option_difference(a, b); }

constexpr bool shares_option(ToolkitOptions a, ToolkitOptions b) { return (a.bits & b.bits) != 0; }
constexpr bool shares_none(ToolkitOptions a, ToolkitOptions b) { return !shares_option(a, b); }
constexpr bool has_option(ToolkitOptions a, int n) { return shares_option(a, option(n)); }
constexpr bool lacks_option(ToolkitOptions a, int n) { return !has_option(a, n); }

}  // namespace ostools
