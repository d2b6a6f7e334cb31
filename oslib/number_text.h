// Numbers as text, in a field whose sign says how the number's sign is shown.
//
// A positive width always shows the sign. A negative width shows only a minus, and zero asks for
// the shortest text. A number that is wider than its field is never cut.
#pragma once

#include <cstdint>
#include <string>

namespace oslib {

std::string whole_text(std::int32_t value, int width);

// Rounds half away from zero. Beyond the range of INT it gives the nearest INT; for a NaN, zero.
std::string whole_text(double value, int width);

// `digits` follow the point, which is there even when they are none.
std::string fixed_text(double value, int width, int digits);

// The exponent has a sign and at least two digits. A blank stands for a plus that is not shown.
std::string float_text(double value, int width, int digits);

}  // namespace oslib
