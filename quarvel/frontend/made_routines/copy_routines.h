// Assignment. One operation assigns a value that has no rows inside it. Any other value must be
// copied piece by piece, by a routine of mode PROC (REF m, m) REF m that the front end writes where
// the mode is first assigned.
#pragma once

#include "quarvel/frontend/state/compilation.h"

namespace vantel::frontend {

// Goes between the destination and the source of an assignation of this mode.
void announce_assignment(Compilation& c, Mode mode);

// Assigns the source to the destination, the last two values put, and leaves the destination.
void generate_copy_routine(Compilation& c, Mode mode);

}  // namespace vantel::frontend
