// The header that every translated module includes: the vocabulary of the generated C.
//
// It is GNU C. A macro evaluates each operand once, unless the translator always passes a plain
// variable there, and writes only to its destination or to the result temporary it is given. Its
// own locals begin with A_, as no name in a translated module does. Checks and small allocations
// are inline; only faults and bulk work are calls into liba68.a.
#pragma once

#include "Asupport/arithmetic.h"
#include "Asupport/assignment.h"
#include "Asupport/complex.h"
#include "Asupport/frames.h"
#include "Asupport/generators.h"
#include "Asupport/rowing.h"
#include "Asupport/subscripts.h"
#include "Asupport/text.h"
#include "Asupport/unions.h"
