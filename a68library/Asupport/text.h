// The operators on characters (A_C_), strings, which are vectors of CHAR (A_VC_), and rows of CHAR
// (A_RC_). Characters compare as signed bytes. A new row keeps the lower bound of its first
// operand.
#pragma once

#include "values.h"

A_BEGIN_C

A68_BOOL A_string_eq(A68_VC a, A68_VC b) __attribute__((pure));
A68_BOOL A_string_lt(A68_VC a, A68_VC b) __attribute__((pure));
A68_BOOL A_row_string_eq(A68_RC a, A68_RC b) __attribute__((pure));
A68_BOOL A_row_string_lt(A68_RC a, A68_RC b) __attribute__((pure));

// With an empty operand the result is the other one, and shares its characters.
A68_VC A_string_concat(A68_VC a, A68_VC b);
A68_RC A_row_concat(A68_RC a, A68_RC b);

// The same with characters that are always new, as those of a variable must be.
A68_VC A_string_join(A68_VC a, A68_VC b);
A68_RC A_row_join(A68_RC a, A68_RC b);

// The block that a string variable's growing last made, and how many characters it has room for. A
// variable that nothing else can see grows there while it still holds that block.
typedef struct A68_GROWTH {
  A68_CHAR* data;
  A68_LINT room;
} A68_GROWTH;

// *variable +:= tail, in a new block with room to spare, which `growth` then records.
void A_string_regrow(A68_VC* variable, A68_GROWTH* growth, A68_VC tail);

A68_VC A_chars_to_string(A68_CHAR first, A68_CHAR second);
A68_VC A_char_repeat(A68_CHAR character, A68_INT times);
A68_VC A_string_repeat(A68_VC string, A68_INT times);
A68_RC A_row_repeat(A68_RC row, A68_INT times);

A_END_C

// Strings are compared where they are used, so that a loop that compares them keeps its variables
// in registers: an unknown function might change them, but memcmp does not.

// Strings that are searched mostly differ in their length or their last character.
A_INLINE A68_BOOL A_same_string(A68_VC a, A68_VC b) {
  if (a.upb != b.upb) return a.upb <= 0 && b.upb <= 0;
  return a.upb <= 0 ||
         (a.data[a.upb - 1] == b.data[a.upb - 1] && !__builtin_memcmp(a.data, b.data, a.upb));
}

// How many of the first `count` characters agree. They are compared a word at a time, and the
// first that differ are found within their word, which is read with its first character lowest.
A_INLINE A68_LINT A_agreement(const A68_CHAR* a, const A68_CHAR* b, A68_LINT count) {
  A68_LINT i = 0;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  unsigned long long x, y;
  for (; i + (A68_LINT)sizeof x <= count; i += sizeof x) {
    __builtin_memcpy(&x, a + i, sizeof x);
    __builtin_memcpy(&y, b + i, sizeof y);
    if (x != y) return i + __builtin_ctzll(x ^ y) / 8;
  }
  // The last word may overlap those that agree.
  if (i < count && count >= (A68_LINT)sizeof x) {
    i = count - (A68_LINT)sizeof x;
    __builtin_memcpy(&x, a + i, sizeof x);
    __builtin_memcpy(&y, b + i, sizeof y);
    return x == y ? count : i + __builtin_ctzll(x ^ y) / 8;
  }
#endif
  while (i < count && a[i] == b[i]) ++i;
  return i;
}

A_INLINE A68_BOOL A_string_before(A68_VC a, A68_VC b) {
  const A68_LINT a_count = a.upb < 0 ? 0 : a.upb, b_count = b.upb < 0 ? 0 : b.upb;
  const A68_LINT shorter = a_count < b_count ? a_count : b_count;
  const A68_LINT i = A_agreement(a.data, b.data, shorter);
  return i < shorter ? a.data[i] < b.data[i] : a_count < b_count;
}

// The same, in the variable's own block while it has room.
// A piece shorter than two words is copied as two parts of a size that fits it, from its start and
// from its end, which may overlap: a test or two and four moves, where a loop or a call of memcpy
// would take longer than the piece.
#define A_COPY_ENDS(to, from, count, type)                                      \
  do {                                                                          \
    type A_first, A_last;                                                       \
    __builtin_memcpy(&A_first, from, sizeof A_first);                           \
    __builtin_memcpy(&A_last, (from) + (count) - sizeof A_last, sizeof A_last); \
    __builtin_memcpy(to, &A_first, sizeof A_first);                             \
    __builtin_memcpy((to) + (count) - sizeof A_last, &A_last, sizeof A_last);   \
  } while (0)

A_INLINE void A_copy_chars(A68_CHAR* to, const A68_CHAR* from, A68_LINT count) {
  if (count >= 16) {
    __builtin_memcpy(to, from, (A_SIZE)count);
  } else if (count >= 8) {
    A_COPY_ENDS(to, from, count, unsigned long long);
  } else if (count >= 4) {
    A_COPY_ENDS(to, from, count, unsigned);
  } else if (count >= 2) {
    A_COPY_ENDS(to, from, count, unsigned short);
  } else if (count == 1) {
    *to = *from;
  }
}

A_INLINE void A_string_grow(A68_VC* variable, A68_GROWTH* growth, A68_VC tail) {
  const A68_LINT length = variable->upb < 0 ? 0 : variable->upb;
  const A68_LINT count = tail.upb < 0 ? 0 : tail.upb;
  if (variable->data != growth->data || !growth->data || count > growth->room - length) {
    A_string_regrow(variable, growth, tail);
    return;
  }
  A_copy_chars(variable->data + length, tail.data, count);
  variable->upb = (A68_INT)(length + count);
}

#define A_C_PLUS(a, b) A_chars_to_string(a, b)
#define A_C_TIMES(character, times) A_char_repeat(character, times)

// variable := routine(first, second), where A_operand names the operand. That is evaluated first,
// since it may change the variable.
#define A_UPDATE(variable, operand, routine, first, second) \
  ({                                                        \
    __auto_type A_operand = (operand);                      \
    (variable) = routine(first, second);                    \
  })

#define A_VC_PLUS(a, b) A_string_concat(a, b)
#define A_VC_TIMES(string, times) A_string_repeat(string, times)
#define A_VC_EQ(a, b) A_same_string(a, b)
#define A_VC_NE(a, b) (!A_same_string(a, b))
#define A_VC_LT(a, b) A_string_before(a, b)
#define A_VC_GT(a, b) A_string_before(b, a)
#define A_VC_LE(a, b) (!A_string_before(b, a))
#define A_VC_GE(a, b) (!A_string_before(a, b))
#define A_VC_PLUSAB(variable, tail) A_UPDATE(variable, tail, A_string_join, variable, A_operand)
#define A_VC_TOPLUS(variable, head) A_UPDATE(variable, head, A_string_join, A_operand, variable)
#define A_VC_TIMESAB(variable, n) A_UPDATE(variable, n, A_string_repeat, variable, A_operand)

// variable +:= tail for a string variable that grows in place where `grows` holds, with `growth`
// the record of its block. The tail is worked out first.
#define A_VC_GROW(variable, growth, grows, tail)        \
  ({                                                    \
    __auto_type A_operand = (tail);                     \
    if (grows)                                          \
      A_string_grow(&(variable), &(growth), A_operand); \
    else                                                \
      (variable) = A_string_join(variable, A_operand);  \
  })

#define A_RC_PLUS(a, b) A_row_concat(a, b)
#define A_RC_TIMES(row, times) A_row_repeat(row, times)
#define A_RC_EQ(a, b) A_row_string_eq(a, b)
#define A_RC_NE(a, b) (!A_row_string_eq(a, b))
#define A_RC_LT(a, b) A_row_string_lt(a, b)
#define A_RC_GT(a, b) A_row_string_lt(b, a)
#define A_RC_LE(a, b) (!A_row_string_lt(b, a))
#define A_RC_GE(a, b) (!A_row_string_lt(a, b))
#define A_RC_PLUSAB(variable, tail) A_UPDATE(variable, tail, A_row_join, variable, A_operand)
#define A_RC_TOPLUS(variable, head) A_UPDATE(variable, head, A_row_join, A_operand, variable)
#define A_RC_TIMESAB(variable, n) A_UPDATE(variable, n, A_row_repeat, variable, A_operand)
