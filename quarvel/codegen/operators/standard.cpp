/*
 * Builds a text macro's name from the operand class, every class but character and char_vector
 * taking A_RC_.
 */
#include "quarvel/codegen/operators/standard.h"

namespace vantel::codegen {

std::string text_macro(OperandClass operands, std::string_view operation) {
  if (operands == OperandClass::character) return concat("A_C_", operation);
  return concat(operands == OperandClass::char_vector ? "A_VC_" : "A_RC_", operation);
}

}  // namespace vantel::codegen
