// Strings that grow in place. A string variable that is only ever grown by +:=, assigned, measured
// by UPB and LWB, or read and written an element at a time is the only holder of its characters:
// no value is taken of it, and no name of it or of its elements is made, that could see them later.
// Its +:= may then keep room after the characters, in a block of the variable's own, and put the
// next piece there instead of copying the whole string again.
//
// Whether a variable is one of those is known only once its routine has been translated, since any
// use of it could take its value. So each load of such a variable is numbered, the uses that are
// harmless are noted by number, and every +:= of it is written to consult a constant that the
// routine's block head declares at the end: whether all of its loads were harmless.
#pragma once

#include "quarvel/codegen/state/growing.h"
#include "quarvel/driver/records/declaration_number.h"

namespace vantel::codegen {

struct CEmitter;
struct IdentifierValue;
struct Value;

// The number of this load of the identifier, or 0 if it is not a string variable that may grow.
int note_load(CEmitter& e, DeclarationNumber declaration_number);

// Notes which of the loads that a tree uses are harmless, before any of it is evaluated.
void note_harmless_uses(CEmitter& e, const Value& value);

// At the end of the level's function: declares the constants that its string variables' growing
// consults.
void decide_growing_strings(CEmitter& e);

// For the +:= that grows a string (operators/growing.cpp): whether working the value out could
// change the variable, or take anything of it, as it reads no more of it than bounds and the values
// of elements; the string that a load of one is; and that the load is harmless.
bool leaves_alone(const Value& value, DeclarationNumber declaration_number);
GrowingString& variable_of(CEmitter& e, const IdentifierValue& id);
void note_harmless(CEmitter& e, const IdentifierValue& id);

}  // namespace vantel::codegen
