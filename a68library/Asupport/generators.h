// Generators and empty rows. LOC takes its space from the heap, like HEAP: a row is made inside a
// generator routine, whose frame is gone before the row is used.
#pragma once

#include "heap.h"
#include "values.h"

// Whether the collector must look inside objects of this type. C aligns every pointer, so a type
// with a smaller alignment has none.
// clang-format off
#define A_MAY_POINT(type)                                               \
  _Generic((__typeof__(type)*)0,                                        \
           A68_REAL*: 0, A68_LREAL*: 0, A68_COMPL*: 0, A68_LCOMPL*: 0, \
           default: __alignof__(type) >= __alignof__(void*))
// clang-format on

#define A_HEAP(type) ((type*)Agc_new_object(sizeof(type), A_MAY_POINT(type)))
#define A_LOC A_HEAP

// A new object that starts with a value.
#define A_HEAP_STATIC(type, result, value) \
  ({                                       \
    __auto_type A_value = (value);         \
    (result) = A_HEAP(type);               \
    *(result) = A_value;                   \
    (result);                              \
  })
#define A_LOC_STATIC A_HEAP_STATIC

A_INLINE A68_LINT A_vector_length(A68_INT upb) { return upb < 0 ? 0 : upb; }

// A product that is too large for any heap stays too large, instead of wrapping round.
A_INLINE A68_LINT A_times_extent(A68_LINT count, A_DIM dim) {
  A68_LINT product;
  return __builtin_mul_overflow(count, A_extent(dim), &product) ? __LONG_MAX__ : product;
}

#define A_R1COUNT(row) A_extent((row).dim[0])
#define A_R2COUNT(row) A_times_extent(A_R1COUNT(row), (row).dim[1])
#define A_R3COUNT(row) A_times_extent(A_R2COUNT(row), (row).dim[2])

// The last subscript varies fastest. A stride overflows only in a row that is empty or too large.
A_INLINE A68_INT A_stride_before(A_DIM next) {
  return (A68_INT)((A68_BITS)A_extent(next) * (A68_BITS)next.stride);
}

#define A_SPAN_NEXT(row, k) ((row).dim[k].stride = A_stride_before((row).dim[(k) + 1]))
#define A_1INITSTRIDES(row) ((row).dim[0].stride = 1)
#define A_2INITSTRIDES(row) ((row).dim[1].stride = 1, A_SPAN_NEXT(row, 0))
#define A_3INITSTRIDES(row) ((row).dim[2].stride = 1, A_SPAN_NEXT(row, 1), A_SPAN_NEXT(row, 0))

// Completes a descriptor whose bounds are set.
#define A_SET_DATA(descriptor, elements) \
  ((descriptor).data = (void*)(elements), (descriptor).type = A_TYPE_WORD(descriptor))

#define A_NEW_ELEMENTS(type, count, zeroed) \
  Agc_new_block(sizeof(type), count, A_MAY_POINT(type), zeroed)

// Even an empty row gets a block, or its name would be NIL. A row too large for the caches is worth
// a collection, which should find dead the last such row that the function made, as on an earlier
// turn of a loop: a generator is written into its caller, so the registers cleared are the
// caller's.
#define A_GENERATE(type, descriptor, count)                                                \
  ({                                                                                       \
    A68_LINT A_count = (count);                                                            \
    if ((A_SIZE)A_count > Agc_largest_uncleared / sizeof(type)) A_CLEAR_SAVED_REGISTERS(); \
    A_SET_DATA(descriptor, A_NEW_ELEMENTS(type, A_count, A68_TRUE));                       \
  })

#define A_VHEAP(type, vector) A_GENERATE(type, vector, A_vector_length((vector).upb))
#define A_R1HEAP(type, row) A_GENERATE(type, row, A_R1COUNT(row))
#define A_R2HEAP(type, row) A_GENERATE(type, row, A_R2COUNT(row))
#define A_R3HEAP(type, row) A_GENERATE(type, row, A_R3COUNT(row))
#define A_VLOC A_VHEAP
#define A_R1LOC A_R1HEAP
#define A_R2LOC A_R2HEAP
#define A_R3LOC A_R3HEAP

// Each makes its temporary a descriptor of the given elements and bounds, and yields it.
#define A_AS_VECTOR(result, elements, length) \
  ({                                          \
    A_SET_DATA(result, elements);             \
    (result).upb = (length);                  \
    (result);                                 \
  })

#define A_AS_ROW1(result, elements, n1)   \
  ({                                      \
    A_SET_DATA(result, elements);         \
    (result).dim[0] = A_dimension(n1, 1); \
    (result);                             \
  })

#define A_AS_ROW2(result, elements, n1, n2) \
  ({                                        \
    A_SET_DATA(result, elements);           \
    (result).dim[0] = A_dimension(n1, n2);  \
    (result).dim[1] = A_dimension(n2, 1);   \
    (result);                               \
  })

#define A_AS_ROW3(result, elements, n1, n2, n3)     \
  ({                                                \
    A_SET_DATA(result, elements);                   \
    (result).dim[0] = A_dimension(n1, (n2) * (n3)); \
    (result).dim[1] = A_dimension(n2, n3);          \
    (result).dim[2] = A_dimension(n3, 1);           \
    (result);                                       \
  })

// The vacuum, which also stands for the NIL name of a row.
#define A_VVAC(result) A_AS_VECTOR(result, A68_NIL, 0)
#define A_R1VAC(result) A_AS_ROW1(result, A68_NIL, 0)
#define A_R2VAC(result) A_AS_ROW2(result, A68_NIL, 0, 0)
#define A_R3VAC(result) A_AS_ROW3(result, A68_NIL, 0, 0, 0)
