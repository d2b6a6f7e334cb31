// The operators on INT, REAL and BITS, of every length, that C lacks or defines otherwise.
// A `cast` argument is the bracketed type of the result; `spare` temporaries are not needed.
#pragma once

#include "faults.h"
#include "values.h"

// Calls the C library's function of the precision of `like`.
// clang-format off
#define A_MATHS(function, like, ...)                            \
  _Generic((like),                                              \
           float: __builtin_##function##f(__VA_ARGS__),         \
           long double: __builtin_##function##l(__VA_ARGS__),   \
           default: __builtin_##function(__VA_ARGS__))

#define A_ABS(x)                                        \
  _Generic((x),                                         \
           float: __builtin_fabsf((float)(x)),          \
           double: __builtin_fabs((double)(x)),         \
           long double: __builtin_fabsl((long double)(x)), \
           default: (x) < 0 ? -(x) : (x))
// clang-format on

#define A_SIGN(x) (((x) > 0) - ((x) < 0))

// NOT of a short BITS, cut to its width. gcc sees through a cast to the complement of the widened
// operand, and warns wherever that is compared.
#define A_SHORT_NOT(type, x)  \
  ({                          \
    type A_not = (type) ~(x); \
    A_not;                    \
  })

// Both start from the truncated value, which leaves an exact fraction. Halves round away from zero.
#define A_ROUND(x, cast)                                          \
  ({                                                              \
    A68_LINT A_whole = (A68_LINT)(x);                             \
    __auto_type A_fraction = (x)-A_whole;                         \
    cast(A_whole + (A_fraction >= 0.5f) - (A_fraction <= -0.5f)); \
  })

#define A_ENTIER(x, cast) (cast((A68_LINT)(x) - ((A68_LINT)(x) > (x))))

#define A_KNOWN_POWER_OF_TWO(n) (__builtin_constant_p(n) && (n) > 0 && !((n) & ((n)-1)))

// A negative remainder is rare. gcc weighs that against the cost of a branch, and still chooses a
// conditional move where that is cheaper, as at the end of a short routine. clang takes the hint as
// an order to branch, and such a branch in a routine that is called through a procedure value
// makes the call far slower. So clang is left to choose for itself.
#ifdef __clang__
#define A_NEGATIVE_REST(rest) ((rest) < 0)
#else
#define A_NEGATIVE_REST(rest) A_RARELY((rest) < 0)
#endif

// The remainder, of either sign, of a divisor that is not -1. Modulo a positive constant, clang is
// given a dividend of an INT or shorter raised, in 64 bits, by a multiple of the divisor that makes
// it non-negative: the remainder is the same, and an unsigned division by a constant then needs no
// mending of signs. The mending that it saves lies in the chain of every loop that carries a
// remainder on, and clang keeps it even where the dividend cannot be negative. gcc sees that for
// itself, and mends the others with a branch that costs less than the wider product.
#ifdef __clang__
#define A_REST(dividend, divisor)                                                             \
  ({                                                                                          \
    __auto_type A_dividend = (dividend);                                                      \
    typedef __typeof__(A_dividend % (divisor)) A_remainder;                                   \
    __builtin_constant_p(divisor) && (divisor) > 0 && sizeof A_dividend <= sizeof(A68_INT) && \
            sizeof(divisor) <= sizeof(A68_INT)                                                \
        ? (A_remainder)((A68_LBITS)((A68_LINT)A_dividend + A_RAISE(divisor)) %                \
                        (A68_LBITS)(divisor))                                                 \
        : A_dividend % (divisor);                                                             \
  })
// The least multiple of a positive divisor that is greater than 2 ** 31: every INT plus it is
// non-negative.
#define A_RAISE(divisor) ((A68_LINT)(divisor) * (((A68_LINT)1 << 31) / (divisor) + 1))
#else
#define A_REST(dividend, divisor) ((dividend) % (divisor))
#endif

// The remainder lies in 0 to ABS divisor - 1. Modulo a power of two, that is just the low bits.
// Every number is a multiple of -1, and C's remainder of the least integer by it would trap.
#define A_MOD(dividend, divisor)                                                             \
  ({                                                                                         \
    __auto_type A_by = (divisor);                                                            \
    __auto_type A_whole_by = A_by == -1 ? 1 : A_by;                                          \
    __auto_type A_rest =                                                                     \
        A_KNOWN_POWER_OF_TWO(A_by) ? (dividend) & (A_by - 1) : A_REST(dividend, A_whole_by); \
    A_NEGATIVE_REST(A_rest) ? (A_by < 0 ? A_rest - A_by : A_rest + A_by) : A_rest;           \
  })

#define A_MODAB(variable, divisor)           \
  ({                                         \
    __auto_type A_divisor = (divisor);       \
    (variable) = A_MOD(variable, A_divisor); \
  })

// The product wraps round, so that its low bits are right for every shorter length too.
A_INLINE A68_LINT A_long_power(A68_LINT base, A68_LINT exponent) {
  if (A_RARELY(exponent < 0)) A_ERROR("negative power");
  A68_LBITS power = 1;
  for (A68_LBITS square = (A68_LBITS)base; exponent; exponent >>= 1, square *= square) {
    if (exponent & 1) power *= square;
  }
  return (A68_LINT)power;
}

A_INLINE A68_INT A_int_power(A68_INT base, A68_INT exponent) {
  return (A68_INT)A_long_power(base, exponent);
}

#define A_LI_POWER(base, exponent, cast) (cast A_long_power(base, exponent))
#define A_LR_POWER(base, exponent, cast) A_MATHS(powi, cast(base), base, exponent)

// Bits are numbered from 1, at the top.
A_INLINE A68_BOOL A_bit(A68_LINT i, A68_LLBITS bits, int width) {
  if (A_RARELY(i < 1 || i > width)) A_subscript_fault();
  return bits >> (width - i) & 1;
}

#define A_ELEM(i, bits, cast, width) A_bit(i, cast(bits), width)

// To the left, or to the right by a negative distance. Bits that leave are lost.
A_INLINE A68_LLBITS A_shift(A68_LLBITS bits, A68_LINT distance) {
  if (distance >= 0) return distance < A_SZ_LLBITS ? bits << distance : 0;
  return distance > -A_SZ_LLBITS ? bits >> -distance : 0;
}

#define A_SHL(bits, distance) ((__typeof__(bits))A_shift(bits, distance))
#define A_SHR(bits, distance) ((__typeof__(bits))A_shift(bits, -(A68_LINT)(distance)))

// Subset and superset.
#define A_LB_LE(a, b) (((a) | (b)) == (b))
#define A_LB_GE(a, b) A_LB_LE(b, a)
