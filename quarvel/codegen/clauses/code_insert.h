// Code inserts: C text in the source. Macros let it call its parameters by their source names, and
// its result RESULT.
#pragma once

#include <vector>

#include "quarvel/codegen/emitter.h"

namespace vantel::codegen {

Value code_insert(CEmitter& e, const LoadCode& code, const std::vector<Value>& parameters);

}  // namespace vantel::codegen
