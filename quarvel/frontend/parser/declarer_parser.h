// Declarers. The mode is built from the inside out, so what stands to the left of the innermost
// mode waits on stacks until the grammar's rules return. Bounds are units, whose code goes one
// stream up, where the generator routine will fetch it.
#pragma once

#include <optional>

#include "quarvel/frontend/parser/parser.h"

namespace vantel::frontend {

// Also puts the generator routine that actual bounds need.
Declarer parse_declarer(Parser& p);

// The same at the start of a phrase; nothing if "PROC name" begins a declaration instead.
std::optional<Declarer> parse_leading_declarer(Parser& p);

// That of a MODE declaration, which may name indications that are still being declared. Its
// generator routine has to wait for the end of the whole declaration.
Declarer parse_defining_declarer(Parser& p);

}  // namespace vantel::frontend
