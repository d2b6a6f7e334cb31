// Straightening. A STRAIGHT m sees a row, structure or union as a sequence of values of mode m. It
// is the source together with a routine, written by the front end once for each mode of source,
// that takes a position and the source, and gives the component there coerced to m.
#pragma once

#include "quarvel/frontend/state/compilation.h"

namespace vantel::frontend {

// The components of a name are names.
bool can_straighten(Compilation& c, Mode source, Mode straight);

// The routine for a source that can be straightened, which reaches it as a name of mode
// `parameter`. It goes ahead of the module's body: the coercions of a clause's parts are put late
// and read early, so the use that is put first need not be the one that is read first.
DeclarationNumber straight_routine(Compilation& c, Mode source, Mode straight, Mode parameter);

}  // namespace vantel::frontend
