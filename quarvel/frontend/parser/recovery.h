// Recovery from a syntax error tries the mildest repair first: it inserts a symbol, or skips some,
// or gives up the clause that a closing bracket ends, or else reads a fresh phrase and then tries
// the failed alternatives again. Diagnostics are suppressed until a few symbols later.
#pragma once

#include "quarvel/frontend/parser/parser.h"

namespace vantel::frontend {

// Thrown to the innermost range, which ends; the syntax machine already stands behind it.
struct RangeGivenUp {};

void recover_syntax_error(Parser& p, ReadingMode mode);

// False if the format text has been given up.
bool recover_in_format(Parser& p, Anchor format);

}  // namespace vantel::frontend
