// The coercions that make rows. Each yields its result temporary. The plain forms row a name, and
// the row shares the named object; the H forms row a value, which they copy to the heap; the G
// forms declare a static descriptor of static data.
#pragma once

#include "assignment.h"
#include "generators.h"
#include "values.h"

// A block of one element that holds the value.
#define A_BOX(value)                                   \
  ({                                                   \
    __auto_type A_boxed = (value);                     \
    A_COPY_ELEMENTS(&A_boxed, __typeof__(A_boxed), 1); \
  })

#define A_BOX_ELEMENT(result, value)                \
  ({                                                \
    __typeof__(*(result).data) A_element = (value); \
    A_BOX(A_element);                               \
  })

#define A_VEC(result, name, type) A_AS_VECTOR(result, name, 1)
#define A_ARR(result, name, type) A_AS_ROW1(result, name, 1)
#define A_HVEC(result, value, type) A_AS_VECTOR(result, A_BOX_ELEMENT(result, value), 1)
#define A_HARR(result, value, type) A_AS_ROW1(result, A_BOX_ELEMENT(result, value), 1)

#define A_VECARR(vector, result) A_AS_ROW1(result, (vector).data, (vector).upb)

// The one dimension of a vector or of a row, whichever has the given size.
A_INLINE A_DIM A_only_dimension(const void* descriptor, A_SIZE size) {
  A68_RC row;
  __builtin_memcpy(&row, descriptor, size);
  return size == sizeof row ? row.dim[0] : A_dimension(row.dim[0].lwb, 1);
}

#define A_ARR12(row, result)                                  \
  ({                                                          \
    __auto_type A_row = (row);                                \
    (result).dim[1] = A_only_dimension(&A_row, sizeof A_row); \
    A_AS_ROW1(result, A_row.data, 1);                         \
  })

#define A_ARR23(row, result) \
  ((result).dim[1] = (row).dim[0], (result).dim[2] = (row).dim[1], A_AS_ROW1(result, (row).data, 1))

// An istruct, or istructs nested n deep, seen as a vector or a row.
#define A_ISVEC(result, name, count, type) A_AS_VECTOR(result, name, count)
#define A_IS1ARR(result, name, type, ...) A_AS_ROW1(result, name, __VA_ARGS__)
#define A_IS2ARR(result, name, type, ...) A_AS_ROW2(result, name, __VA_ARGS__)
#define A_IS3ARR(result, name, type, ...) A_AS_ROW3(result, name, __VA_ARGS__)

#define A_HISVEC(result, value, count, type) A_AS_VECTOR(result, A_BOX(value), count)
#define A_HIS1ARR(result, value, type, ...) A_AS_ROW1(result, A_BOX(value), __VA_ARGS__)
#define A_HIS2ARR(result, value, type, ...) A_AS_ROW2(result, A_BOX(value), __VA_ARGS__)
#define A_HIS3ARR(result, value, type, ...) A_AS_ROW3(result, A_BOX(value), __VA_ARGS__)

// clang-format off
#define A_GISVEC(type, name, object, count) \
  static type name = {(void*)&(object), A_TYPE_WORD(type), count};

#define A_GISARR(type, name, object, ...) \
  static type name = {(void*)&(object), A_TYPE_WORD(type), \
                      A_FOURTH(__VA_ARGS__, A_DIMS3, A_DIMS2, A_DIMS1, )(__VA_ARGS__)};

#define A_FOURTH(first, second, third, fourth, ...) fourth
#define A_DIMS1(n1)         {{1, n1, 1}}
#define A_DIMS2(n1, n2)     {{1, n1, n2}, {1, n2, 1}}
#define A_DIMS3(n1, n2, n3) {{1, n1, (n2) * (n3)}, {1, n2, n3}, {1, n3, 1}}
// clang-format on

// An istruct of one element.
#define A_IS(result, value) ((result).data[0] = (value), (result))

// BITS to a vector of BOOL, the top bit first.
A_INLINE A68_BOOL* A_unpack_bits(A68_LLBITS bits, int width) {
  A68_BOOL* elements = (A68_BOOL*)Agc_new_block(sizeof(A68_BOOL), width, A68_FALSE, A68_FALSE);
  for (int k = 0; k < width; ++k) elements[k] = bits >> (width - 1 - k) & 1;
  return elements;
}

#define A_WIDEN_BITS(result, bits, width) A_AS_VECTOR(result, A_unpack_bits(bits, width), width)
#define A_WSSBVB(result, bits) A_WIDEN_BITS(result, bits, A_SZ_SSBITS)
#define A_WSBVB(result, bits) A_WIDEN_BITS(result, bits, A_SZ_SBITS)
#define A_WBVB(result, bits) A_WIDEN_BITS(result, bits, A_SZ_BITS)
#define A_WLBVB(result, bits) A_WIDEN_BITS(result, bits, A_SZ_LBITS)
#define A_WLLBVB(result, bits) A_WIDEN_BITS(result, bits, A_SZ_LLBITS)
