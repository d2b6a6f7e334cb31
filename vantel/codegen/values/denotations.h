// Numeric denotations as C literals. The front end codes one as a letter and its characters: "a"
// for an integer, "r" for a real, and "2", "4", "8" or "g" for bits in that radix.
#pragma once

#include "vantel/codegen/emitter.h"

namespace vantel::codegen {

// The literal has the C type of the denotation's mode.
Value number_denotation(CEmitter& e, const LoadNumber& number);

}  // namespace vantel::codegen
