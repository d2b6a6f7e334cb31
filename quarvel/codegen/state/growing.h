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

#include <cstddef>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "quarvel/driver/records/declaration_number.h"

namespace vantel::codegen {

struct CEmitter;
struct Node;
struct Value;

struct GrowingString {
  int level = 0;
  std::unordered_set<int> uses;
  std::unordered_set<int> harmless;
  std::string growth;    // The C variable that records its block, once a +:= needs one.
  std::string decision;  // The constant that tells whether it grows in place.
};

// A declaration number may be given to another identifier once its range has ended, so each
// variable is known by the serial number of its declaration.
struct GrowingStrings {
  std::map<std::size_t, GrowingString> variables;
  std::vector<std::size_t> variable_of_use{0};  // By the number of the load.
};

// The number of this load of the identifier, or 0 if it is not a string variable that may grow.
int note_load(CEmitter& e, DeclarationNumber declaration_number);

// Notes which of the loads that a tree uses are harmless, before any of it is evaluated.
void note_harmless_uses(CEmitter& e, const Value& value);

// The C of `variable +:= piece` for a node that is voided, or nothing if the variable may not grow
// in place. The operands are evaluated.
std::string growth_text(CEmitter& e, const Node& node);

// At the end of the level's function: declares the constants that its string variables' growing
// consults.
void decide_growing_strings(CEmitter& e);

}  // namespace vantel::codegen
