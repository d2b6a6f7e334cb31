// Finalising a value once its mode is known: puts the marks of its clauses, splices in the code of
// each part, and coerces the parts strongly. What is left is a value of that mode without parts.
#pragma once

#include "quarvel/frontend/coercion/value_node.h"

namespace vantel::frontend {

void coerce_collateral(Compilation& c, UnitValue& value, Mode mode);

// For a primary: finalises it to its own balanced mode, unwrapped down to a last REF.
void finalise_balanced(Compilation& c, UnitValue& value);

}  // namespace vantel::frontend
