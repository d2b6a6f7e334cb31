// Formulas: chooses the version of an operator that its operands fit best, and puts the operation.
// Declared versions come first, from the innermost range outwards, then the standard operator, and
// last those of the library.
#pragma once

#include <optional>
#include <string>

#include "quarvel/frontend/coercion/value_node.h"
#include "quarvel/frontend/operators/standard_operators.h"

namespace vantel::frontend {

// An operator as it was read.
struct OperatorSymbol {
  std::string name;
  bool is_word = false;  // A bold word, as against a symbol such as "+".
  std::optional<StandardOperator> standard;
  const OperatorVersion* versions = nullptr;
  bool from_library = false;  // Its entry is a global one.
};

// These give the mode of the formula.
Mode apply_monadic(Compilation& c, const OperatorSymbol& op, UnitValue operand);

// The right operand has been put one stream up, which is still the current one. This lowers it.
Mode apply_dyadic(Compilation& c, const OperatorSymbol& op, UnitValue left, UnitValue right);

}  // namespace vantel::frontend
