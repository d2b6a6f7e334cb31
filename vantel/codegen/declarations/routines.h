// Routines as C functions. One that uses nothing of the routines around it is global, and is simply
// called. Any other is a closure: a function and a record, its environment, that holds the value of
// each outer identifier it uses (for a variable, that is its address).
//
// The record's members come to light only as the body is translated. Meanwhile nothing else writes
// to the streams of the level that declares the routine, so each member is added to a typedef that
// is still open, and filled by a statement that directly follows the making of the closure.
#pragma once

#include <vector>

#include "vantel/codegen/declarations/keep_list.h"
#include "vantel/codegen/emitter.h"

namespace vantel::codegen {

// Writes the function's head. The level of its body is open, and its parameters are declared.
// `lifetime` is the deepest level of anything outside the routine that it may use.
void declare_routine(Emitter& e, const Routine& routine, const std::vector<Decno>& parameters,
                     int lifetime, const KeptDeclaration* kept);

// Ends the environment of the routine whose body is the current level.
void close_environment(Emitter& e);

// Carries an identifier, routine or label through the environments of all the routines between the
// level that declares it and the current one. `d` is its declaration number.
void record_non_local(Emitter& e, Decno d, const VALUE& value, int declaring_level);

}  // namespace vantel::codegen
