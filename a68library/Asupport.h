// The header that every translated module includes: the vocabulary of the generated C.
//
// It is GNU C. A macro evaluates each operand once, unless the translator always passes a plain
// variable there, and writes only to its destination or to the result temporary it is given. Its
// own locals begin with A_, as no name in a translated module does. Checks and small allocations
// are inline; only faults and bulk work are calls into liba68.a.
#pragma once

// gcc aligns loops to 16 bytes, so a short inner loop may straddle a 64-byte line of code, and it
// then runs at one speed or up to half again as slow from one run to the next, whatever its data.
// Aligned to 32, a loop of up to 32 bytes keeps to one line. This comes before any function, so
// that all of them are compiled alike. clang does the same only when it is given -falign-loops=32,
// which the flags of the kit's pkg-config file and templates hold.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("align-loops=32")
#endif

#include "Asupport/arithmetic.h"
#include "Asupport/assignment.h"
#include "Asupport/complex.h"
#include "Asupport/frames.h"
#include "Asupport/generators.h"
#include "Asupport/rowing.h"
#include "Asupport/subscripts.h"
#include "Asupport/text.h"
#include "Asupport/unions.h"
