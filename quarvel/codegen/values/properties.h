// What the operators, and the loops and strings that follow the loads of a routine, ask of a value
// before they write it: whether a formula is a bound or one that C works out alone, and whether a
// row's elements lie side by side. Asking writes no C.
#pragma once

#include <span>

#include "quarvel/codegen/state/value.h"

namespace vantel::codegen {

struct CEmitter;

// Whether the formula is the standard UPB or LWB, which reads nothing but a descriptor.
bool is_bound(const Operation& operation);

// Whether the formula is one that C works out from its operands alone, so that it calls nothing and
// reaches no memory: a standard operator on values that are neither rows nor structures, or a
// bound.
bool is_self_contained_formula(const CEmitter& e, const Operation& formula, Mode mode,
                               std::span<const Value> operands);

// Whether the elements of the row lie side by side along its last dimension, as a
// row variable's generator laid them.
bool lies_side_by_side(const CEmitter& e, const Value& row);

}  // namespace vantel::codegen
