// Assigning rows and vectors: into elements that exist, or, for a flexible name, into new ones.
// Either way the result is as if the source had been read whole before anything was written.
#pragma once

#include "generators.h"
#include "values.h"

A_BEGIN_C

// The extents must match; the bounds need not. `size` is that of one element.
void A_PVASSIGN(const void* from, void* to, A68_INT from_length, A68_INT to_length, A68_INT size);
void ASSIGN2(const void* from, void* to, const A_DIM* from_dim, const A_DIM* to_dim, A68_INT size);
void A_PR2ASSIGN(const void* from, void* to, const A_DIM* from_dim, const A_DIM* to_dim,
                 A68_INT size);
void A_PR3ASSIGN(const void* from, void* to, const A_DIM* from_dim, const A_DIM* to_dim,
                 A68_INT size);

// How FORALL walks the first dimension of two rows of two or three dimensions when it copies the
// slices of one to those of the other: from slice `first` (counted from 0), a slice at a time in
// the direction of `sense`, until `wrap` turns are left, when it takes `jump` slices, round from
// one end to the other. Each element that both rows hold is then read before it is overwritten.
typedef struct A_COPY_WALK {
  A68_INT first, sense, wrap, jump;
} A_COPY_WALK;

A_COPY_WALK A_copy_order(const void* to, const A_DIM* to_dim, const void* from,
                         const A_DIM* from_dim, int dimensions, A68_INT size);

A_END_C

// Every macro here yields the destination.
#define A_VASSIGN2(source, destination, type)                                                     \
  ({                                                                                              \
    A_PVASSIGN((source).data, (destination).data, (source).upb, (destination).upb, sizeof(type)); \
    (destination);                                                                                \
  })

// The routine is shown copies, so that the descriptors themselves can stay in registers.
#define A_RASSIGN(routine, source, destination, type)                    \
  ({                                                                     \
    __auto_type A_from = (source);                                       \
    __auto_type A_to = (destination);                                    \
    routine(A_from.data, A_to.data, A_from.dim, A_to.dim, sizeof(type)); \
    (destination);                                                       \
  })

#define A_COPY_ORDER(to, from, dimensions) \
  A_copy_order((to).data, (to).dim, (from).data, (from).dim, dimensions, sizeof *(from).data)
#define A_COPY_STEP(order, turns_left) ((turns_left) == (order).wrap ? (order).jump : (order).sense)

#define A_R1ASSIGN2(source, destination, type) A_RASSIGN(ASSIGN2, source, destination, type)
#define A_R2ASSIGN2(source, destination, type) A_RASSIGN(A_PR2ASSIGN, source, destination, type)
#define A_R3ASSIGN2(source, destination, type) A_RASSIGN(A_PR3ASSIGN, source, destination, type)

A_INLINE void* A_copy_elements(const void* from, A_SIZE size, A68_LINT count, A68_BOOL scanned) {
  void* copy = Agc_new_block(size, count, scanned, A68_FALSE);
  return count ? __builtin_memcpy(copy, from, size * (A_SIZE)count) : copy;
}

#define A_COPY_ELEMENTS(from, type, count) \
  A_copy_elements(from, sizeof(type), count, A_MAY_POINT(type))

// A source without elements, such as a name that was never given any, counts as empty.
#define A_VCOPY(source, destination, type)                                              \
  ({                                                                                    \
    A68_INT A_length = (source).data ? (source).upb : 0;                                \
    void* A_elements = A_COPY_ELEMENTS((source).data, type, A_vector_length(A_length)); \
    A_AS_VECTOR(destination, A_elements, A_length);                                     \
  })

#define A_RCOPY(n, source, destination, type)                                   \
  ({                                                                            \
    __auto_type A_source = (source);                                            \
    if (!A_source.data && A_R##n##COUNT(A_source)) (void)A_R##n##VAC(A_source); \
    __typeof__(destination) A_copy;                                             \
    __builtin_memcpy(A_copy.dim, A_source.dim, sizeof A_copy.dim);              \
    A_##n##INITSTRIDES(A_copy);                                                 \
    A_SET_DATA(A_copy, A_NEW_ELEMENTS(type, A_R##n##COUNT(A_copy), A68_FALSE)); \
    (destination) = A_R##n##ASSIGN2(A_source, A_copy, type);                    \
  })

#define A_R1COPY(source, destination, type) A_RCOPY(1, source, destination, type)
#define A_R2COPY(source, destination, type) A_RCOPY(2, source, destination, type)
#define A_R3COPY(source, destination, type) A_RCOPY(3, source, destination, type)
