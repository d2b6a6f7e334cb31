// COMPL of every length. A result is built whole before it is stored, so z *:= z is safe.
// `like` is a C type of the result's mode, or anything of that type, and is used only for its type;
// so are the spares.
#pragma once

#include "arithmetic.h"
#include "values.h"

// A named value, not a compound literal: gcc takes one of those for a variable that a longjmp might
// clobber.
#define A_COMPL_I(like, re, im)      \
  ({                                 \
    __typeof__(like) A_z = {re, im}; \
    A_z;                             \
  })
#define A_COMPL_RC(like, re) A_COMPL_I(like, re, 0)

#define A_COMPL_RE(z) ((z).Re)
#define A_COMPL_IM(z) ((z).Im)
#define A_COMPL_ABS(z) A_MATHS(hypot, (z).Re, (z).Re, (z).Im)
#define A_COMPL_ARG(z) A_MATHS(atan2, (z).Re, (z).Im, (z).Re)
#define A_COMPL_CONJ(like, z) A_COMPL_I(like, (z).Re, -(z).Im)
#define A_COMPL_MMINUS(like, z) A_COMPL_I(like, -(z).Re, -(z).Im)

#define A_COMPL_EQ(a, b) ((a).Re == (b).Re && (a).Im == (b).Im)
#define A_COMPL_NEQ(a, b) (!A_COMPL_EQ(a, b))

#define A_COMPL_PLUS(like, a, b) A_COMPL_I(like, (a).Re + (b).Re, (a).Im + (b).Im)
#define A_COMPL_MINUS(like, a, b) A_COMPL_I(like, (a).Re - (b).Re, (a).Im - (b).Im)
#define A_COMPL_TIMES(like, a, b) \
  A_COMPL_I(like, (a).Re*(b).Re - (a).Im * (b).Im, (a).Re * (b).Im + (a).Im * (b).Re)

// Smith's method: scaling by the divisor's larger part avoids the overflow of squaring it.
#define A_COMPL_DIVIDE(like, spare, a, b)                      \
  ({                                                           \
    A68_BOOL A_flat = A_ABS((b).Re) >= A_ABS((b).Im);          \
    __auto_type A_re = A_flat ? 1 : (b).Re / (b).Im;           \
    __auto_type A_im = A_flat ? (b).Im / (b).Re : 1;           \
    __auto_type A_scale = (b).Re * A_re + (b).Im * A_im;       \
    A_COMPL_I(like, ((a).Re * A_re + (a).Im * A_im) / A_scale, \
              ((a).Im * A_re - (a).Re * A_im) / A_scale);      \
  })

#define A_COMPL_POWER(z, exponent)                                         \
  ({                                                                       \
    __auto_type A_square = (z);                                            \
    __auto_type A_one = A_COMPL_RC(A_square, 1);                           \
    __auto_type A_power = A_one;                                           \
    for (A68_LINT A_rest = (exponent); A_rest; A_rest /= 2) {              \
      if (A_rest % 2) A_power = A_COMPL_TIMES(A_power, A_power, A_square); \
      A_square = A_COMPL_TIMES(A_square, A_square, A_square);              \
    }                                                                      \
    (exponent) < 0 ? A_COMPL_DIVIDE(A_power, , A_one, A_power) : A_power;  \
  })

#define A_COMPL_PLUSAB(variable, z) ((variable) = A_COMPL_PLUS(variable, variable, z))
#define A_COMPL_MINUSAB(variable, z) ((variable) = A_COMPL_MINUS(variable, variable, z))
#define A_COMPL_TIMESAB(spare, variable, z) ((variable) = A_COMPL_TIMES(variable, variable, z))
#define A_COMPL_DIVAB(spare1, spare2, variable, z) \
  ((variable) = A_COMPL_DIVIDE(variable, , variable, z))
