// Routines as C functions. One that uses nothing of the routines around it, and nothing that the
// outermost level declares anew each time round a loop, is global, and is simply called. Any other
// is a closure: a function and a record, its environment, that holds the value of each such outer
// identifier it uses (for a variable, that is its address).
//
// The record's members come to light only as the body is translated. Meanwhile no other statement
// goes into the code of the level that declares the routine, so each member is filled by a
// statement that directly follows the making of the closure; its typedef is gathered meanwhile, and
// written out when the body ends.
#pragma once

#include <vector>

#include "quarvel/codegen/declarations/kept_links.h"
#include "quarvel/codegen/emitter.h"

namespace vantel::codegen {

// Writes the function's head. The level of its body is open, and its parameters are declared.
// A `global` routine uses nothing outside it that may differ from one making of it to the next.
void declare_routine(CEmitter& e, const Routine& routine,
                     const std::vector<DeclarationNumber>& parameters, bool global,
                     const KeptLink* kept);

// Writes the routine whose body is the current level, now that it has ended, as a function apart
// from its callers if it was to be written into them but sets a jump buffer.
void settle_inlining(CEmitter& e);

// Ends the environment of the routine whose body is the current level.
void close_environment(CEmitter& e);

// Carries an identifier, routine or label through the environments of all the routines between the
// level that declares it and the current one. `d` is its declaration number.
void record_non_local(CEmitter& e, DeclarationNumber d, const Value& value, int declaring_level);

}  // namespace vantel::codegen
