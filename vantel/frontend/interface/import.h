// Importing a spec. It comes from a file, so all of it is decoded and checked before any of it is
// believed; then its modes are merged with those already known, and last its names are declared.
#pragma once

#include "vantel/frontend/state/compilation.h"

namespace vantel::frontend {

// Where the imperatives about other modules go.
inline constexpr int module_stream = 2;

// `counter` is the last declaration number given out. A damaged spec is a fatal error.
void import_kept_declarations(Compilation& c, const SPECSTRING& spec, Names& names, Decno& counter);

}  // namespace vantel::frontend
