// Values as the traces show them. Describing a value writes no C.
#pragma once

#include <string>

#include "quarvel/codegen/emitter.h"

namespace vantel::codegen {

// Without the operands of a tree.
std::string print_value(const CEmitter& e, const Value& value);

// With them.
TracedValue traced_value(const CEmitter& e, const Value& value);

}  // namespace vantel::codegen
