/*
 * Turns the version of a standard operator into the class of its operands, and that class into the
 * name of a text macro.
 */
#include "vantel/codegen/operators/standard.h"

namespace vantel::codegen {

OperandClass operand_class(const Node& node, std::string_view name,
                           std::initializer_list<OperandClass> admitted) {
  const int version = OperatorNumber(node.param).version();
  // Versions count from 1, so version 2 takes the second class admitted, and the caller's order
  // matters. The test keeps the index below within the list.
  if (version < 1 || version > std::ssize(admitted))
    fail_assertion(adicops(name) + ":illegal version number");
  return admitted.begin()[version - 1];
}

std::string text_macro(OperandClass operands, std::string_view operation) {
  if (operands == OperandClass::character) return concat("A_C_", operation);
  return concat(operands == OperandClass::string ? "A_VC_" : "A_RC_", operation);
}

}  // namespace vantel::codegen
