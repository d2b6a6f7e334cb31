/*
 * Builds macro names from a row's mode or its number of dimensions, with the limit asserted before
 * a dimension goes into a name.
 */
#include "quarvel/codegen/values/row_macros.h"

#include "quarvel/codegen/emitter.h"

namespace vantel::codegen {

void check_dimensions(int dimensions) {
  ASSERT("OPERATORS - Only 3 dimensions supported", dimensions <= max_dimensions);
}

std::string row_macro(int dimensions, std::string_view operation) {
  check_dimensions(dimensions);
  return concat("A_R", std::to_string(dimensions), operation);
}

std::string row_macro(const CEmitter& e, Mode row, std::string_view operation) {
  // Vectors are told apart first, so their names carry no dimension.
  if (e.modes.is_any_vector(row)) return concat("A_V", operation);
  return row_macro(e.modes.dimensions(row), operation);
}

}  // namespace vantel::codegen
