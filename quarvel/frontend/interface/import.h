// Importing a spec. It comes from a file, so all of it is decoded and checked before any of it is
// believed; then its modes are merged with those already known, and last its names are declared.
#pragma once

#include "quarvel/frontend/state/compilation.h"
#include "quarvel/frontend/state/module_streams.h"

namespace vantel::frontend {

// `counter` is the last declaration number given out. A damaged spec is a fatal error.
void import_kept_declarations(Compilation& c, const SpecBytes& spec, Names& names,
                              DeclarationNumber& counter);

}  // namespace vantel::frontend
