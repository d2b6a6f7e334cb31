// Commits the fault that the argument names.
#include "check.h"

// The comma operator prints the line before the fault is evaluated. If the expression does not
// abort, main runs on to return 0.
#define FAULT(name, ...) \
  if (!strcmp(argv[1], name)) printf("before\n"), (void)(__VA_ARGS__)

int main(int argc, char** argv) {
  A_GC_STARTUP(argc);
  Row1 r = new_row1(-2, 2), r4 = new_row1(1, 4), slice;
  Row2 m = numbered(3, 3), wide = numbered(3, 4);
  Row3 cube, deep;
  (void)A_ARR23(m, cube);
  (void)A_ARR23(wide, deep);
  A68_VC s = TEXT("abcd"), three = TEXT("abc"), negative = A_string_view("", -3), part;
  A68_RC chars;

  FAULT("below", A_R1INDEX(r, -3) = 0);
  FAULT("above", A_R2INDEX(m, 1, 4) = 0);
  // The first dimension is made empty, so index 1 is now out of bounds there although the other
  // two are in range.
  FAULT("empty_first", cube.dim[0].upb = -5, A_R3INDEX(cube, 1, 1, 1) = 0);
  FAULT("second", A_R3INDEX(cube, 1, 4, 1) = 0);
  FAULT("third", A_R3INDEX(cube, 1, 1, 0) = 0);
  FAULT("zero", putchar(A_VINDEX(s, 0)));
  FAULT("negative_length", putchar(A_VINDEX(negative, 1)));
  FAULT("slice_subscript", A_R2TRIM(slice, m, 99, TRIM(slice, 0, m, 1, 2, 3)));
  FAULT("elem", A_ELEM(33, 1u, (A68_BITS), A_SZ_BITS));
  FAULT("vector_trim", A_VTRIM(part, s, A_VTSCRIPT(&part.upb, s.upb, 5, 5)));
  // The length, -A_MAX_INT - 9 + 1, lies below the smallest int and would wrap to a large positive
  // number.
  FAULT("wrapping_trim", A_VTRIM(part, s, A_VTSCRIPT(&part.upb, s.upb, 9, -A_MAX_INT)));
  FAULT("vector_row_trim", A_VTRIM(chars, s, A_VRTSCRIPT(&chars.dim[0], s.upb, 0, 2, 1)));
  FAULT("row_trim", A_R1TRIM(slice, r, TRIM(slice, 0, r, 0, -3, 0)));
  FAULT("assign0", A_VASSIGN2(three, s, A68_CHAR));
  FAULT("assign1", A_R1ASSIGN2(r, r4, A68_INT));
  FAULT("assign2", A_R2ASSIGN2(m, wide, A68_INT));
  FAULT("assign3", A_R3ASSIGN2(cube, deep, A68_INT));
  FAULT("power", A_LI_POWER(5, -1, (A68_INT)));
  FAULT("skip", A_IMP_SKIP);
  // Four characters times 1073741825 is 4294967300, which cut to 32 bits would be only 4.
  FAULT("long_string", A_VC_TIMES(s, 1073741825));
  // The element count is 2 to the power 32, which cut to 32 bits would be 0.
  FAULT("large_row", new_row2(65536, 65536));
  FAULT("wrapping_row", ({
          cube.dim[0] = cube.dim[1] = cube.dim[2] = (A_DIM){-A_MAX_INT - 1, A_MAX_INT, 0};
          A_3INITSTRIDES(cube);
          A_R3HEAP(A68_INT, cube);
        }));
  // Each block points to the one before, so all stay reachable and no collection can free them. At
  // most 15625 blocks of 64 bytes fit.
  FAULT("limit", ({
          Agc_param("SET MAX HEAP SIZE", 1000000);
          for (void* volatile list = NULL;;)
            list = memcpy(Agc_1alloc(64), (void*)&list, sizeof list);
        }));
  FAULT("no_size", Agc_1alloc(0));
  return 0;
}
