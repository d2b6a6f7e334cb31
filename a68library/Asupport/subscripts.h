// Subscripts, trims, and the steps of FORALL and STRAIGHT. Bounds are always checked.
#pragma once

#include "faults.h"
#include "generators.h"
#include "values.h"

// An optimiser that sees data + (i - lwb) in a loop keeps data - lwb and drops data, and the
// collector then finds no pointer to the elements. An empty asm prevents that, and emits no
// instruction. This one hides how an offset was made.
A_INLINE A68_LINT A_opaque(A68_LINT offset) {
  if (!__builtin_constant_p(offset)) __asm__("" : "+r"(offset));
  return offset;
}

// gcc does better when it may step the address itself, and is only told that `data` is still
// needed: the asm then has no output, and the element's address stays in view, so that a value
// just stored can be used again without a load. The asm is volatile, and so stays among the calls
// that may collect. clang would forget what such an address can point at.
#ifdef __clang__
#define A_ELEMENT(descriptor, offset) ((descriptor).data[A_opaque(offset)])
#else
#define A_ELEMENT(descriptor, offset)                \
  (*({                                               \
    A68_LINT A_offset = (offset);                    \
    __asm__ volatile("" : : "g"((descriptor).data)); \
    (descriptor).data + A_offset;                    \
  }))
#endif

// A subscript is tested against each bound. In a loop the optimiser can often tell from its limits
// that one of the two tests is needless, or both, and elsewhere each is a compare and no more; a
// single compare would cost a subtraction, or a clamped extent, on each subscript, and hides from
// the optimiser what the two tests tell it. The operands of the test are plain variables.
#define A_BEYOND(i, lwb, upb) (A_RARELY((i) < (lwb)) || A_RARELY((i) > (upb)))

A_INLINE A68_INT A_checked(A68_INT i, A68_INT lwb, A68_INT upb) {
  if (A_BEYOND(i, lwb, upb)) A_subscript_fault();
  return i;
}

// Whether a subscript lies outside lwb:upb, by one comparison, an int which may be combined with
// others without a branch. Its distance from lwb, counted round the 32 bits of an INT, lies within
// the dimension only if it is no more than upb's distance, which is worked out in 64 bits: that of
// an empty dimension is negative, whatever its length, and so every subscript lies outside it, and
// no bounds in the whole range of INT overflow.
A_INLINE int A_outside(A68_INT i, A68_INT lwb, A68_INT upb) {
  return (A68_LINT)((A68_BITS)i - (A68_BITS)lwb) > (A68_LINT)upb - lwb;
}

// Offsets are counted in elements from the descriptor's pointer.
A_INLINE A68_LINT A_dim_offset(A_DIM dim, A68_INT i) {
  return ((A68_LINT)i - dim.lwb) * dim.stride;
}

A_INLINE A68_LINT A_dim_index(A_DIM dim, A68_INT i) {
  return A_dim_offset(dim, A_checked(i, dim.lwb, dim.upb));
}

// Each takes the stride of the last dimension apart, as the row's own or as 1: the elements of a
// row that its generator made lie side by side along its last dimension, and the optimiser that
// knows it need not multiply, nor keep the stride in a register.
A_INLINE A_DIM A_with_stride(A_DIM dim, A68_INT stride) {
  dim.stride = stride;
  return dim;
}

A_INLINE A68_LINT A_offset1(const A_DIM* dim, A68_INT i, A68_INT last) {
  return A_dim_offset(A_with_stride(dim[0], last), i);
}

A_INLINE A68_LINT A_offset2(const A_DIM* dim, A68_INT i, A68_INT j, A68_INT last) {
  return A_dim_offset(dim[0], i) + A_offset1(dim + 1, j, last);
}

A_INLINE A68_LINT A_offset3(const A_DIM* dim, A68_INT i, A68_INT j, A68_INT k, A68_INT last) {
  return A_dim_offset(dim[0], i) + A_offset2(dim + 1, j, k, last);
}

A_INLINE A68_LINT A_index1(const A_DIM* dim, A68_INT i, A68_INT last) {
  return A_offset1(dim, A_checked(i, dim[0].lwb, dim[0].upb), last);
}

A_INLINE A68_LINT A_index2(const A_DIM* dim, A68_INT i, A68_INT j, A68_INT last) {
  return A_dim_index(dim[0], i) + A_index1(dim + 1, j, last);
}

// Three subscripts are tested together, with one branch, and a loop works out before it the tests
// of those that it does not change. Two keep their own tests, which the optimiser can often drop
// for a loop's counter.
A_INLINE A68_LINT A_index3(const A_DIM* dim, A68_INT i, A68_INT j, A68_INT k, A68_INT last) {
  if (A_RARELY(A_outside(i, dim[0].lwb, dim[0].upb) | A_outside(j, dim[1].lwb, dim[1].upb) |
               A_outside(k, dim[2].lwb, dim[2].upb))) {
    A_subscript_fault();
  }
  return A_offset3(dim, i, j, k, last);
}

#define A_VINDEX(vector, i) A_ELEMENT(vector, (A68_LINT)A_checked(i, 1, (vector).upb) - 1)
#define A_R1INDEX(row, i) A_ELEMENT(row, A_index1((row).dim, i, (row).dim[0].stride))
#define A_R2INDEX(row, i, j) A_ELEMENT(row, A_index2((row).dim, i, j, (row).dim[1].stride))
#define A_R3INDEX(row, i, j, k) A_ELEMENT(row, A_index3((row).dim, i, j, k, (row).dim[2].stride))
// The same for a row that its generator made.
#define A_D1INDEX(row, i) A_ELEMENT(row, A_index1((row).dim, i, 1))
#define A_D2INDEX(row, i, j) A_ELEMENT(row, A_index2((row).dim, i, j, 1))
#define A_D3INDEX(row, i, j, k) A_ELEMENT(row, A_index3((row).dim, i, j, k, 1))

// A counted loop whose subscripts lie within their bounds on its first and last turns, and so on
// every turn, has them tested once before it starts. The copy that runs then reaches the elements
// as the optimiser sees fit, perhaps from a pointer that lies before them; where the loop calls
// anything, each turn shows that the row's own pointer is still needed, so that a collection
// finds it.
#define A_PROVED(condition) __builtin_expect(!!(condition), 1)
A_INLINE int A_covers(A_DIM dim, A68_LINT i) { return i >= dim.lwb && i <= dim.upb; }
A_INLINE int A_vector_covers(A68_INT upb, A68_LINT i) { return i >= 1 && i <= upb; }
// The same for every value from `low` up to `high`, where `low` <= `high`.
A_INLINE int A_spans(A_DIM dim, A68_LINT low, A68_LINT high) {
  return low >= dim.lwb && high <= dim.upb;
}
A_INLINE int A_vector_spans(A68_INT upb, A68_LINT low, A68_LINT high) {
  return low >= 1 && high <= upb;
}

// Whether a loop from `first` by `step` to `limit` has no turns. By 0 it never ends.
A_INLINE int A_no_turns(A68_INT first, A68_INT step, A68_INT limit) {
  return (step > 0 && first > limit) || (step < 0 && first < limit);
}

// The counter's value on the last turn of a loop that has turns.
A_INLINE A68_LINT A_last_turn(A68_INT first, A68_INT step, A68_INT limit) {
  if (step == 0) return first;
  const A68_LINT distance = (A68_LINT)limit - first;
  return first + distance / step * step;
}

#define A_VAT(vector, i) ((vector).data[(A68_LINT)(i)-1])
#define A_R1AT(row, i) ((row).data[A_offset1((row).dim, i, (row).dim[0].stride)])
#define A_R2AT(row, i, j) ((row).data[A_offset2((row).dim, i, j, (row).dim[1].stride)])
#define A_R3AT(row, i, j, k) ((row).data[A_offset3((row).dim, i, j, k, (row).dim[2].stride)])
#define A_D1AT(row, i) ((row).data[A_offset1((row).dim, i, 1)])
#define A_D2AT(row, i, j) ((row).data[A_offset2((row).dim, i, j, 1)])
#define A_D3AT(row, i, j, k) ((row).data[A_offset3((row).dim, i, j, k, 1)])
// gcc may name the pointer where it lies, in a register or in the stack frame, and so need not load
// it on each turn; clang would store it to the stack first.
#ifdef __clang__
#define A_KEEP_ROW(row) __asm__ volatile("" : : "r"((row).data))
#else
#define A_KEEP_ROW(row) __asm__ volatile("" : : "g"((row).data))
#endif

// The untested copy of a nest around a loop that is proved on its own tells the C compiler that its
// subscripts lie within their bounds, as their tests would: told nothing, gcc has been seen to keep
// the counter's next value in a register of its own, moved on every turn.
A_INLINE A68_INT A_within(A68_INT i, A68_INT lwb, A68_INT upb) {
  if (i < lwb || i > upb) __builtin_unreachable();
  return i;
}
// The subscript i of dimension n of a row, known to lie within its bounds.
#define A_WITHIN_DIM(row, n, i) A_within(i, (row).dim[n].lwb, (row).dim[n].upb)
#define A_VKNOWN(vector, i) A_VAT(vector, A_within(i, 1, (vector).upb))
#define A_R1KNOWN(row, i) A_R1AT(row, A_WITHIN_DIM(row, 0, i))
#define A_R2KNOWN(row, i, j) A_R2AT(row, A_WITHIN_DIM(row, 0, i), A_WITHIN_DIM(row, 1, j))
#define A_R3KNOWN(row, i, j, k) \
  A_R3AT(row, A_WITHIN_DIM(row, 0, i), A_WITHIN_DIM(row, 1, j), A_WITHIN_DIM(row, 2, k))
#define A_D1KNOWN(row, i) A_D1AT(row, A_WITHIN_DIM(row, 0, i))
#define A_D2KNOWN(row, i, j) A_D2AT(row, A_WITHIN_DIM(row, 0, i), A_WITHIN_DIM(row, 1, j))
#define A_D3KNOWN(row, i, j, k) \
  A_D3AT(row, A_WITHIN_DIM(row, 0, i), A_WITHIN_DIM(row, 1, j), A_WITHIN_DIM(row, 2, k))

// A WHILE loop whose variable only rises, in the loops within it too, from a subscript that lies
// within its bounds before the loop, has no subscript of it below the lower bound: each is tested
// against the upper alone, where it comes, and the C compiler is told of the lower. One that only
// falls is tested against the lower bound alone.
A_INLINE A68_INT A_rises(A68_INT i, A68_INT lwb, A68_INT upb) {
  if (i < lwb) __builtin_unreachable();
  if (A_RARELY(i > upb)) A_subscript_fault();
  return i;
}
A_INLINE A68_INT A_falls(A68_INT i, A68_INT lwb, A68_INT upb) {
  if (i > upb) __builtin_unreachable();
  if (A_RARELY(i < lwb)) A_subscript_fault();
  return i;
}
#define A_RISES_IN(row, i) A_rises(i, (row).dim[0].lwb, (row).dim[0].upb)
#define A_FALLS_IN(row, i) A_falls(i, (row).dim[0].lwb, (row).dim[0].upb)
#define A_VRISES(vector, i) A_VAT(vector, A_rises(i, 1, (vector).upb))
#define A_VFALLS(vector, i) A_VAT(vector, A_falls(i, 1, (vector).upb))
#define A_R1RISES(row, i) A_R1AT(row, A_RISES_IN(row, i))
#define A_R1FALLS(row, i) A_R1AT(row, A_FALLS_IN(row, i))
#define A_D1RISES(row, i) A_D1AT(row, A_RISES_IN(row, i))
#define A_D1FALLS(row, i) A_D1AT(row, A_FALLS_IN(row, i))

// Where the rows of a nest lie apart and their last strides are 1, the nest runs a third copy,
// whose subscripts go untested and take the last stride to be 1.
#define A_VUNIT(vector, i) A_VAT(vector, i)
#define A_R1UNIT(row, i) A_D1AT(row, i)
#define A_R2UNIT(row, i, j) A_D2AT(row, i, j)
#define A_R3UNIT(row, i, j, k) A_D3AT(row, i, j, k)
#define A_D1UNIT(row, i) A_D1AT(row, i)
#define A_D2UNIT(row, i, j) A_D2AT(row, i, j)
#define A_D3UNIT(row, i, j, k) A_D3AT(row, i, j, k)
#define A_VUNIT_RISES(vector, i) A_VRISES(vector, i)
#define A_VUNIT_FALLS(vector, i) A_VFALLS(vector, i)
#define A_R1UNIT_RISES(row, i) A_D1RISES(row, i)
#define A_R1UNIT_FALLS(row, i) A_D1FALLS(row, i)
#define A_D1UNIT_RISES(row, i) A_D1RISES(row, i)
#define A_D1UNIT_FALLS(row, i) A_D1FALLS(row, i)

// The same in a WHILE loop, where each row of one dimension is reached from a local of its own,
// `row_origin`, that lies as many elements before the first as the lower bound says: the C compiler
// then sees one base for all of the row's elements, as for an array of C, and may make the choice
// of an element to store, or to load, where it would otherwise branch. The row's own pointer stays
// where a collection finds it (A_KEEP_ROW).
#define A_ORIGIN(row)                              \
  ((__typeof__((row).data))((A68_LINT)(row).data - \
                            (A68_LINT)(row).dim[0].lwb * (A68_LINT)sizeof *(row).data))
#define A_VORIGIN(vector, i) A_VUNIT(vector, i)
#define A_R1ORIGIN(row, i) (row##_origin[i])
#define A_R2ORIGIN(row, i, j) A_R2UNIT(row, i, j)
#define A_R3ORIGIN(row, i, j, k) A_R3UNIT(row, i, j, k)
#define A_D1ORIGIN(row, i) (row##_origin[i])
#define A_D2ORIGIN(row, i, j) A_D2UNIT(row, i, j)
#define A_D3ORIGIN(row, i, j, k) A_D3UNIT(row, i, j, k)

// A loop that keeps variables of the program in locals of its own (see A_KEPT) runs the
// statements `back` before a subscript's fault, which put them back where whatever the fault runs
// may look at them. The test comes first, and is A_checked's own, so that the C compiler drops
// that one. Where a loop has proved the subscript, it has no fault.
#define A_KEPT_CHECKED(i, lwb, upb, back) \
  ({                                      \
    A68_INT A_kept = (i);                 \
    if (A_BEYOND(A_kept, lwb, upb)) {     \
      back A_subscript_fault();           \
    }                                     \
    A_kept;                               \
  })
#define A_KEPT_IN(row, d, i, back) A_KEPT_CHECKED(i, (row).dim[d].lwb, (row).dim[d].upb, back)

#define A_VINDEX_KEPT(vector, i, back) A_VINDEX(vector, A_KEPT_CHECKED(i, 1, (vector).upb, back))
#define A_R1INDEX_KEPT(row, i, back) A_R1INDEX(row, A_KEPT_IN(row, 0, i, back))
#define A_R2INDEX_KEPT(row, i, j, back) \
  A_R2INDEX(row, A_KEPT_IN(row, 0, i, back), A_KEPT_IN(row, 1, j, back))
#define A_D1INDEX_KEPT(row, i, back) A_D1INDEX(row, A_KEPT_IN(row, 0, i, back))
#define A_D2INDEX_KEPT(row, i, j, back) \
  A_D2INDEX(row, A_KEPT_IN(row, 0, i, back), A_KEPT_IN(row, 1, j, back))
// The tests of one bound alone, where the fault puts the kept variables back first.
#define A_KEPT_RISES(i, lwb, upb, back)          \
  ({                                             \
    A68_INT A_kept = (i);                        \
    if (A_kept < (lwb)) __builtin_unreachable(); \
    if (A_RARELY(A_kept > (upb))) {              \
      back A_subscript_fault();                  \
    }                                            \
    A_kept;                                      \
  })
#define A_KEPT_FALLS(i, lwb, upb, back)          \
  ({                                             \
    A68_INT A_kept = (i);                        \
    if (A_kept > (upb)) __builtin_unreachable(); \
    if (A_RARELY(A_kept < (lwb))) {              \
      back A_subscript_fault();                  \
    }                                            \
    A_kept;                                      \
  })
#define A_VRISES_KEPT(vector, i, back) A_VRISES(vector, A_KEPT_RISES(i, 1, (vector).upb, back))
#define A_VFALLS_KEPT(vector, i, back) A_VFALLS(vector, A_KEPT_FALLS(i, 1, (vector).upb, back))
#define A_R1RISES_KEPT(row, i, back) \
  A_R1RISES(row, A_KEPT_RISES(i, (row).dim[0].lwb, (row).dim[0].upb, back))
#define A_R1FALLS_KEPT(row, i, back) \
  A_R1FALLS(row, A_KEPT_FALLS(i, (row).dim[0].lwb, (row).dim[0].upb, back))
#define A_D1RISES_KEPT(row, i, back) \
  A_D1RISES(row, A_KEPT_RISES(i, (row).dim[0].lwb, (row).dim[0].upb, back))
#define A_D1FALLS_KEPT(row, i, back) \
  A_D1FALLS(row, A_KEPT_FALLS(i, (row).dim[0].lwb, (row).dim[0].upb, back))
#define A_VUNIT_RISES_KEPT(vector, i, back) A_VRISES_KEPT(vector, i, back)
#define A_VUNIT_FALLS_KEPT(vector, i, back) A_VFALLS_KEPT(vector, i, back)
#define A_R1UNIT_RISES_KEPT(row, i, back) A_D1RISES_KEPT(row, i, back)
#define A_R1UNIT_FALLS_KEPT(row, i, back) A_D1FALLS_KEPT(row, i, back)
#define A_D1UNIT_RISES_KEPT(row, i, back) A_D1RISES_KEPT(row, i, back)
#define A_D1UNIT_FALLS_KEPT(row, i, back) A_D1FALLS_KEPT(row, i, back)
#define A_VAT_KEPT(vector, i, back) A_VAT(vector, i)
#define A_R1AT_KEPT(row, i, back) A_R1AT(row, i)
#define A_R2AT_KEPT(row, i, j, back) A_R2AT(row, i, j)
#define A_D1AT_KEPT(row, i, back) A_D1AT(row, i)
#define A_D2AT_KEPT(row, i, j, back) A_D2AT(row, i, j)
#define A_VUNIT_KEPT(vector, i, back) A_VUNIT(vector, i)
#define A_R1UNIT_KEPT(row, i, back) A_R1UNIT(row, i)
#define A_R2UNIT_KEPT(row, i, j, back) A_R2UNIT(row, i, j)
#define A_D1UNIT_KEPT(row, i, back) A_D1UNIT(row, i)
#define A_D2UNIT_KEPT(row, i, j, back) A_D2UNIT(row, i, j)
#define A_VORIGIN_KEPT(vector, i, back) A_VORIGIN(vector, i)
#define A_R1ORIGIN_KEPT(row, i, back) A_R1ORIGIN(row, i)
#define A_R2ORIGIN_KEPT(row, i, j, back) A_R2ORIGIN(row, i, j)
#define A_D1ORIGIN_KEPT(row, i, back) A_D1ORIGIN(row, i)
#define A_D2ORIGIN_KEPT(row, i, j, back) A_D2ORIGIN(row, i, j)

// In that copy, no turn of an innermost loop depends on another: each row that the nest writes lies
// apart from every other row that it reaches, and is not read; each turn writes other elements, and
// nothing else is written. The C compiler may then do several turns at once without first testing,
// on each turn of the loop around, whether the rows meet.
#ifdef __clang__
#define A_APART_LOOP _Pragma("clang loop vectorize(assume_safety)")
// That also asks for vector code, which the C compiler need not find a way to make.
#pragma clang diagnostic ignored "-Wpass-failed"
#else
#define A_APART_LOOP
#endif

// The bytes that a row's elements occupy, from `first` up to `end`. A row without elements has
// none.
typedef struct A_SPAN {
  A_SIZE first, end;
} A_SPAN;

// How far a row's elements lie from its pointer, as counted in elements, along the dimensions so
// far. The dimensions are taken by value, so that the descriptor itself need not be in memory.
typedef struct A_REACH {
  A68_LINT low, high;
  int empty;
} A_REACH;

A_INLINE A_REACH A_reach(A_REACH reach, A_DIM dim) {
  const A68_LINT last = ((A68_LINT)dim.upb - dim.lwb) * dim.stride;
  // Chosen as values, so that clang keeps the reach in registers.
  reach.empty |= dim.upb < dim.lwb;
  reach.low += last < 0 ? last : 0;
  reach.high += last < 0 ? 0 : last;
  return reach;
}

A_INLINE A_SPAN A_span(const void* data, A_SIZE size, A_REACH reach) {
  if (reach.empty) return (A_SPAN){0, 0};
  const A_SIZE start = (A_SIZE)data;
  return (A_SPAN){start + (A_SIZE)reach.low * size, start + (A_SIZE)(reach.high + 1) * size};
}

A_INLINE int A_apart(A_SPAN a, A_SPAN b) { return a.end <= b.first || b.end <= a.first; }

#define A_REACH1(row) A_reach((A_REACH){0, 0, 0}, (row).dim[0])
#define A_REACH2(row) A_reach(A_REACH1(row), (row).dim[1])
#define A_REACH3(row) A_reach(A_REACH2(row), (row).dim[2])
#define A_VSPAN(vector) \
  A_span((vector).data, sizeof *(vector).data, (A_REACH){0, (vector).upb - 1, (vector).upb < 1})
#define A_R1SPAN(row) A_span((row).data, sizeof *(row).data, A_REACH1(row))
#define A_R2SPAN(row) A_span((row).data, sizeof *(row).data, A_REACH2(row))
#define A_R3SPAN(row) A_span((row).data, sizeof *(row).data, A_REACH3(row))

// The trimscript lower:upper AT at, within lwb:upb, gives this new upper bound. The two ends are
// not compared with each other: an empty trim may have any negative length that fits an INT.
A_INLINE A68_INT A_trimmed_upb(A68_INT lwb, A68_INT upb, A68_INT lower, A68_INT upper, A68_INT at,
                               const char* fault) {
  A68_LINT result = (A68_LINT)upper - lower + at;
  if (A_RARELY(lower < lwb || upper > upb || result != (A68_INT)result)) A_ERROR(fault);
  return (A68_INT)result;
}

// Each stores the bounds of the slice and answers its first subscript in the source.
A_INLINE A68_INT A_vector_trim(A68_INT* new_length, A68_INT length, A68_INT lower, A68_INT upper) {
  *new_length = A_trimmed_upb(1, length, lower, upper, 1, "Vector trimscript out of bounds");
  return lower;
}

A_INLINE A68_INT A_vector_row_trim(A_DIM* slice, A68_INT length, A68_INT lower, A68_INT upper,
                                   A68_INT at) {
  slice->upb =
      A_trimmed_upb(1, length, lower, upper, at, "Vector(to row) trimscript out of bounds");
  slice->lwb = at;
  slice->stride = 1;
  return lower;
}

A_INLINE A68_INT A_row_trim(A_DIM* slice, const A_DIM* dim, A68_INT lower, A68_INT upper,
                            A68_INT at) {
  slice->upb = A_trimmed_upb(dim->lwb, dim->upb, lower, upper, at, "Row trimscript out of bounds");
  slice->lwb = at;
  slice->stride = dim->stride;
  return lower;
}

// A position of a slice holds a subscript, which has yet to be checked, or the start of a trim,
// which must not be: that of an empty trim may lie outside the bounds. The type tells them apart.
typedef struct A_TRIMSCRIPT {
  A68_INT lower;
} A_TRIMSCRIPT;

#define A_VTSCRIPT(...) ((A_TRIMSCRIPT){A_vector_trim(__VA_ARGS__)})
#define A_VRTSCRIPT(...) ((A_TRIMSCRIPT){A_vector_row_trim(__VA_ARGS__)})
#define A_RTSCRIPT(...) ((A_TRIMSCRIPT){A_row_trim(__VA_ARGS__)})

A_INLINE A68_LINT A_trim_offset(A_DIM dim, A_TRIMSCRIPT trim) {
  return A_dim_offset(dim, trim.lower);
}

// clang-format off
#define A_POSITION(dim, position)                                                               \
  ({                                                                                            \
    __auto_type A_position = (position);                                                        \
    _Generic(A_position, A_TRIMSCRIPT: A_trim_offset, default: A_dim_index)(dim, A_position);   \
  })
// clang-format on

// A slice's offset is hidden as an element's is, but may lie in memory: clang 14 has been seen to
// fail in instruction selection when both offsets must lie in registers, as in a call whose
// arguments are a trim and an element. A slice is made too seldom for the load to count.
A_INLINE A68_LINT A_slice_offset(A68_LINT offset) {
  if (!__builtin_constant_p(offset)) __asm__("" : "+rm"(offset));
  return offset;
}

// The sum is made in integers because the pointer of an empty slice may be nil or point anywhere.
#define A_SLICE(result, source, offset)                                      \
  ({                                                                         \
    A_SIZE A_bytes = (A_SIZE)A_slice_offset(offset) * sizeof *(source).data; \
    A_SET_DATA(result, (A_SIZE)(source).data + A_bytes);                     \
    (result);                                                                \
  })

#define A_VTRIM(result, vector, p) \
  A_SLICE(result, vector, A_POSITION(A_dimension((vector).upb, 1), p))
#define A_R1TRIM(result, row, p) A_SLICE(result, row, A_POSITION((row).dim[0], p))
#define A_R2TRIM(result, row, p, q) \
  A_SLICE(result, row, A_POSITION((row).dim[0], p) + A_POSITION((row).dim[1], q))
#define A_R3TRIM(result, row, p, q, r) \
  A_SLICE(result, row,                 \
          A_POSITION((row).dim[0], p) + A_POSITION((row).dim[1], q) + A_POSITION((row).dim[2], r))

// FORALL starts at what the first subscript of the first dimension selects.
#define A_R1STRIP(row, first) ((first) = (row).data)
#define A_R2STRIP(row, first) (A_SET_DATA(first, (row).data), (first).dim[0] = (row).dim[1])
#define A_R3STRIP(row, first) (A_R2STRIP(row, first), (first).dim[1] = (row).dim[2])

#define A_OPSTRAIGHT(pointer, procedure, count, result)                        \
  ({                                                                           \
    __auto_type A_procedure = (procedure);                                     \
    __builtin_memcpy(&(result).element, &A_procedure, sizeof(result).element); \
    (result).object = (pointer);                                               \
    (result).upb = (count);                                                    \
    (result);                                                                  \
  })

#define A_STRINDEX(straight, i, copy)                           \
  ({                                                            \
    (copy) = (straight);                                        \
    A68_INT A_i = A_checked(i, 1, (copy).upb);                  \
    A_CALLPROC((copy).element, (A_i, (copy).object),            \
               (A_i, (copy).object, (copy).element.nonlocals)); \
  })

// The same for elements that are delivered through a pointer.
typedef A_PROCEDURE(void, A_PICKER, (A68_INT, void*, void*),
                    (A68_INT, void*, void*, void*)) A_PICKER;

#define A_STRINDEX_RTN(straight, i, copy, result)                  \
  ({                                                               \
    (copy) = (straight);                                           \
    A68_INT A_i = A_checked(i, 1, (copy).upb);                     \
    A_PICKER A_pick;                                               \
    __builtin_memcpy(&A_pick, &(copy).element, sizeof A_pick);     \
    A_CALLPROC(A_pick, (A_i, (copy).object, &(result)),            \
               (A_i, (copy).object, &(result), A_pick.nonlocals)); \
    (result);                                                      \
  })

// Whether two names of rows are the same name. All NIL names are.
A_INLINE A68_BOOL A_same_dimensions(const A_DIM* a, const A_DIM* b, int dimensions) {
  for (int k = 0; k < dimensions; ++k) {
    if (a[k].lwb != b[k].lwb || a[k].upb != b[k].upb || a[k].stride != b[k].stride)
      return A68_FALSE;
  }
  return A68_TRUE;
}

#define A_SAME_NAME(a, b, same_bounds) \
  ((void*)(a).data == (void*)(b).data && (!(a).data || (same_bounds)))
#define A_VSTRUCTCOMP(a, b) A_SAME_NAME(a, b, (a).upb == (b).upb)
#define A_RSTRUCTCOMP(a, b) A_SAME_NAME(a, b, A_same_dimensions((a).dim, (b).dim, A_DIMENSIONS(a)))

// -1 if a row must be copied from its far end for each element to be read before it is overwritten,
// otherwise 1. Rows of unlike steps may be a row and a column of one matrix, which share an
// element.
A_INLINE A68_INT A_copy_direction(A_SIZE to, A_SIZE to_step, A_SIZE from, A_SIZE from_step,
                                  A68_INT last) {
  if (to_step != from_step && to_step != 0) {
    for (A68_INT i = 0; i <= last; ++i) {
      const A_SIZE offset = from + i * from_step - to;
      if (offset <= last * to_step && offset % to_step == 0) return offset < i * to_step ? -1 : 1;
    }
  }
  return to > from ? -1 : 1;
}
#define A_COPY_DIRECTION(to, to_stride, from, from_stride, last)             \
  A_copy_direction((A_SIZE)(to), (to_stride) * sizeof *(to), (A_SIZE)(from), \
                   (from_stride) * sizeof *(from), last)
