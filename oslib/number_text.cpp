#include "oslib/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace oslib {
namespace {

// `format` begins with a "*" for the width.
template <typename... Values>
std::string formatted(const char* format, int width, Values... values) {
  const int field = width < 0 ? -std::max(width, -std::numeric_limits<int>::max()) : width;
  std::string text(std::max(std::snprintf(nullptr, 0, format, field, values...), 0), '\0');
  std::snprintf(text.data(), text.size() + 1, format, field, values...);
  return text;
}

}  // namespace

std::string whole_text(std::int32_t value, int width) {
  return formatted(width > 0 ? "%+*d" : "%*d", width, value);
}

std::string whole_text(double value, int width) {
  using Limits = std::numeric_limits<std::int32_t>;
  const double whole =
      std::isnan(value) ? 0 : std::clamp<double>(std::round(value), Limits::min(), Limits::max());
  return whole_text(static_cast<std::int32_t>(whole), width);
}

std::string fixed_text(double value, int width, int digits) {
  return formatted(width > 0 ? "%#+*.*f" : "%#*.*f", width, digits, value);
}

std::string float_text(double value, int width, int digits) {
  return formatted(width > 0 ? "%#+*.*e" : "%# *.*e", width, digits, value);
}

}  // namespace oslib
