// What the C programs of this suite share. They are written as the translator writes, print
// nothing when all is well, and otherwise name the check that failed.
#pragma once

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Asupport.h"

#define CHECK(...) \
  ((__VA_ARGS__) ? (void)0 : (printf("line %d: %s\n", __LINE__, #__VA_ARGS__), exit(1)))

#define NOINLINE static __attribute__((noinline, unused))

typedef A_VECTOR(A68_INT, A68t31) Ints;
typedef A_ROW(A68_INT, A68t32, 1) Row1;
typedef A_ROW(A68_INT, A68t33, 2) Row2;
typedef A_ROW(A68_INT, A68t34, 3) Row3;

#define TEXT(literal) A_string_view(literal, sizeof(literal) - 1)
#define IS_TEXT(string, literal) A_VC_EQ(string, TEXT(literal))

A_INLINE Row1 new_row1(A68_INT lwb, A68_INT upb) {
  Row1 row;
  row.dim[0].lwb = lwb;
  row.dim[0].upb = upb;
  A_1INITSTRIDES(row);
  A_R1HEAP(A68_INT, row);
  return row;
}

A_INLINE Row2 new_row2(A68_INT m, A68_INT n) {
  Row2 row;
  row.dim[0].lwb = row.dim[1].lwb = 1;
  row.dim[0].upb = m;
  row.dim[1].upb = n;
  A_2INITSTRIDES(row);
  A_R2HEAP(A68_INT, row);
  return row;
}

// An m by n row that holds 1, 2, 3 and so on.
A_INLINE Row2 numbered(A68_INT m, A68_INT n) {
  Row2 row = new_row2(m, n);
  for (A68_INT i = 0; i < m * n; ++i) row.data[i] = i + 1;
  return row;
}

// The trimscript a:b of dimension k, as dimension `to` of the slice.
#define TRIM(slice, to, row, k, a, b) A_RTSCRIPT(&(slice.dim[to]), &((row).dim[k]), a, b, 1)
#define WHOLE(slice, to, row, k) TRIM(slice, to, row, k, (row).dim[k].lwb, (row).dim[k].upb)

// Wipes the stale pointers that finished calls have left below the stack.
NOINLINE __attribute__((no_sanitize_address)) void scrub_stack(void) {
  volatile char area[8192];
  for (size_t i = 0; i < sizeof area; ++i) area[i] = 0;
}
