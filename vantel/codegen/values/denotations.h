// Numeric denotations as C literals. The front end codes one as a letter and its characters: "a"
// for an integer, "r" for a real, and "2", "4", "8" or "g" for bits in that radix.
#pragma once

#include "vantel/codegen/emitter.h"

namespace vantel::codegen {

// The literal has the C type of the denotation's mode.
Value number_denotation(CEmitter& e, const LoadNumber& number);

// The number that the C of an integer denotation spells, as in "7", "((A68_LINT )7)" or the least
// of its mode, if it is one.
std::optional<long long> denoted_integer(std::string_view text);

}  // namespace vantel::codegen
