// Numeric denotations as C literals. The front end codes one as a letter and its characters: "a"
// for an integer, "r" for a real, and "2", "4", "8" or "g" for bits in that radix.
#pragma once

#include <cstdint>

#include "quarvel/codegen/emitter.h"

namespace vantel::codegen {

// The literal has the C type of the denotation's mode.
Value number_denotation(CEmitter& e, const LoadNumber& number);

// The number that the C of an integer denotation spells, as in "7", "((A68_LINT )7)" or the least
// of its mode, if it is one.
std::optional<long long> denoted_integer(std::string_view text);

// The same of a BITS denotation, as in "0X1fU", "017U" or "((A68_SBITS )0X1fU)", or of a truth
// value, a word of one bit.
std::optional<std::uint64_t> denoted_bits(std::string_view text);

// Whether values of the mode are words of bits: those of BITS, and those of BOOL, of one bit.
bool has_bits(Mode mode);
// Every bit of the C type of a BITS mode, or the one of BOOL.
std::uint64_t all_bits(const CEmitter& e, Mode mode);

}  // namespace vantel::codegen
