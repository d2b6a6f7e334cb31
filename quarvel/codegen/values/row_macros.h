// The names of the run-time's macros for rows, as "A_R2INDEX" and "A_VSPAN", which the operators
// and the loops above them write.
#pragma once

#include <string>
#include <string_view>

#include "quarvel/driver/records/mode.h"

namespace vantel::codegen {

struct CEmitter;

inline constexpr int max_dimensions = 3;
void check_dimensions(int dimensions);

// "A_R2INDEX" and its like: the macro for a row of that many dimensions.
std::string row_macro(int dimensions, std::string_view operation);
// The same, or "A_VINDEX" and its like, as the mode requires.
std::string row_macro(const CEmitter& e, Mode row, std::string_view operation);

}  // namespace vantel::codegen
