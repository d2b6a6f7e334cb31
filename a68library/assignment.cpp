// Every assignment is seen as one of three dimensions, the missing ones of a single element.
#include "a68library/Asupport/assignment.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "a68library/Asupport/faults.h"

namespace {

constexpr int most_dimensions = 3;

struct Shape {
  long extent[most_dimensions];
  size_t size;  // Of an element.
};

// Where the elements of one side lie. Steps are in bytes.
struct Layout {
  char* first;
  long step[most_dimensions];
};

Shape shape_of(const A_DIM* dim, int dimensions, size_t size) {
  Shape shape{{1, 1, 1}, size};
  for (int k = 0; k < dimensions; ++k) {
    shape.extent[most_dimensions - dimensions + k] = A_extent(dim[k]);
  }
  return shape;
}

Layout layout_of(const void* first, const A_DIM* dim, int dimensions, long size) {
  Layout layout{static_cast<char*>(const_cast<void*>(first)), {}};
  for (int k = 0; k < dimensions; ++k) {
    layout.step[most_dimensions - dimensions + k] = dim[k].stride * size;
  }
  return layout;
}

Layout packed_layout(void* first, const Shape& shape) {
  const long size = shape.size;
  return {static_cast<char*>(first),
          {shape.extent[1] * shape.extent[2] * size, shape.extent[2] * size, size}};
}

bool have_same_steps(const Layout& a, const Layout& b, const Shape& shape) {
  for (int k = 0; k < most_dimensions; ++k) {
    if (shape.extent[k] > 1 && a.step[k] != b.step[k]) return false;
  }
  return true;
}

bool is_packed(const Layout& layout, const Shape& shape) {
  return have_same_steps(layout, packed_layout(nullptr, shape), shape);
}

uintptr_t start_of(const Layout& layout) { return reinterpret_cast<uintptr_t>(layout.first); }

// Strides are never negative.
uintptr_t end_of(const Layout& layout, const Shape& shape) {
  uintptr_t end = start_of(layout) + shape.size;
  for (int k = 0; k < most_dimensions; ++k) end += (shape.extent[k] - 1) * layout.step[k];
  return end;
}

bool is_empty(const Shape& shape) {
  return !shape.extent[0] || !shape.extent[1] || !shape.extent[2];
}

bool lie_apart(const Layout& a, const Shape& a_shape, const Layout& b, const Shape& b_shape) {
  return end_of(a, a_shape) <= start_of(b) || end_of(b, b_shape) <= start_of(a);
}

// With a constant size the copy of an element is a move, not a call.
[[gnu::always_inline]] inline void copy_spaced(const char* from, long from_step, char* to,
                                               long to_step, long count, size_t size) {
  for (long i = 0; i < count; ++i) std::memcpy(to + i * to_step, from + i * from_step, size);
}

void copy_line(const char* from, long from_step, char* to, long to_step, long count, long size) {
  if (from_step == size && to_step == size) return void(std::memcpy(to, from, count * size));
  switch (size) {
    case sizeof(A68_CHAR):
      return copy_spaced(from, from_step, to, to_step, count, sizeof(A68_CHAR));
    case sizeof(A68_INT): return copy_spaced(from, from_step, to, to_step, count, sizeof(A68_INT));
    case sizeof(void*): return copy_spaced(from, from_step, to, to_step, count, sizeof(void*));
    default: return copy_spaced(from, from_step, to, to_step, count, size);  // Any other size.
  }
}

void copy_apart(const Layout& from, const Layout& to, const Shape& shape) {
  for (long i = 0; i < shape.extent[0]; ++i) {
    for (long j = 0; j < shape.extent[1]; ++j) {
      copy_line(from.first + i * from.step[0] + j * from.step[1], from.step[2],
                to.first + i * to.step[0] + j * to.step[1], to.step[2], shape.extent[2],
                shape.size);
    }
  }
}

void copy(const Layout& from, const Layout& to, const Shape& shape) {
  if (is_empty(shape) || !from.first) return;
  const long count = shape.extent[0] * shape.extent[1] * shape.extent[2];
  if (is_packed(from, shape) && is_packed(to, shape)) {
    std::memmove(to.first, from.first, count * shape.size);
  } else if (lie_apart(from, shape, to, shape)) {
    copy_apart(from, to, shape);
  } else {
    // When the strides differ, no order of copying is safe. Nothing is allocated while the buffer
    // is in use, so it need not be scanned.
    const Layout buffer = packed_layout(Agc_new_block(shape.size, count, false, false), shape);
    copy_apart(from, buffer, shape);
    copy_apart(buffer, to, shape);
  }
}

long difference_of_bounds(A_DIM dim) { return static_cast<long>(dim.upb) - dim.lwb; }

[[gnu::always_inline]] inline void assign(const void* from, void* to, const A_DIM* from_dim,
                                          const A_DIM* to_dim, int dimensions, A68_INT size,
                                          const char* mismatch) {
  for (int k = 0; k < dimensions; ++k) {
    if (difference_of_bounds(from_dim[k]) != difference_of_bounds(to_dim[k])) A_ERROR(mismatch);
  }
  copy(layout_of(from, from_dim, dimensions, size), layout_of(to, to_dim, dimensions, size),
       shape_of(from_dim, dimensions, size));
}

// The slices that FORALL copies are those of the first dimension that the rows have.
int walked_dimension(int dimensions) { return most_dimensions - dimensions; }

// Tells which element of a row lies at an address. Every row is a slice of one that a generator
// laid out with its last dimension fastest, or a rowing of one, which adds dimensions of a single
// element. So, taken from the largest step down, the step of each dimension of more than one
// element exceeds the span of those after it, and the subscripts are found by dividing.
struct Finder {
  Layout layout;
  Shape shape;
  int by_step[most_dimensions];
};

Finder finder_of(const Layout& layout, const Shape& shape) {
  Finder finder{layout, shape, {0, 1, 2}};
  std::sort(finder.by_step, finder.by_step + most_dimensions,
            [&](int a, int b) { return layout.step[a] > layout.step[b]; });
  return finder;
}

// The subscript in the dimension `walked`, counted from 0, or -1 if there is no element there.
long slice_holding(const Finder& finder, uintptr_t address, int walked) {
  if (address < start_of(finder.layout)) return -1;
  long index[most_dimensions] = {};
  uintptr_t offset = address - start_of(finder.layout);
  for (int k : finder.by_step) {
    const long step = finder.layout.step[k];
    if (finder.shape.extent[k] == 1) continue;
    if (step <= 0) return -1;
    index[k] = static_cast<long>(offset / step);
    if (index[k] >= finder.shape.extent[k]) return -1;
    offset -= index[k] * step;
  }
  return offset == 0 ? index[walked] : -1;
}

// What the elements that both rows hold ask of the walk: each must be read, in its slice of the
// source, before its slice of the destination is written, if that is another slice.
struct Demands {
  bool upwards = false, downwards = false;
  long from = -1, to = -1;  // The one slice that every demand reads or writes, else -1.
  bool any() const { return upwards || downwards; }
};

void add_demand(Demands& demands, long from, long to) {
  if (!demands.any()) {
    demands.from = from;
    demands.to = to;
  }
  if (demands.from != from) demands.from = -1;
  if (demands.to != to) demands.to = -1;
  (to > from ? demands.upwards : demands.downwards) = true;
}

Demands demands_of(const Layout& from, const Layout& to, const Shape& from_shape,
                   const Shape& to_shape, int walked) {
  Demands demands;
  const Finder destination = finder_of(to, to_shape);
  long index[most_dimensions];
  for (index[0] = 0; index[0] < from_shape.extent[0]; ++index[0]) {
    for (index[1] = 0; index[1] < from_shape.extent[1]; ++index[1]) {
      for (index[2] = 0; index[2] < from_shape.extent[2]; ++index[2]) {
        uintptr_t address = start_of(from);
        for (int k = 0; k < most_dimensions; ++k) address += index[k] * from.step[k];
        const long slice = slice_holding(destination, address, walked);
        if (slice >= 0 && slice != index[walked]) add_demand(demands, index[walked], slice);
      }
    }
  }
  return demands;
}

A_COPY_WALK walk_from(long first, int sense, long last) {
  // A walk that starts at an end comes round only after its last turn, where it does no harm.
  const long wrap = sense > 0 ? first - 1 : last - 1 - first;
  return {static_cast<A68_INT>(first), sense, static_cast<A68_INT>(wrap),
          static_cast<A68_INT>(-sense * last)};
}

}  // namespace

// Rows of like steps are one moved against the other, which the sense alone sets right. Two slices
// of one row with unlike steps cross in a line at most, and then all demands go one way, or all
// read one slice, which is taken first, or all write one, which is taken last.
A_COPY_WALK A_copy_order(const void* to, const A_DIM* to_dim, const void* from,
                         const A_DIM* from_dim, int dimensions, A68_INT size) {
  const Layout source = layout_of(from, from_dim, dimensions, size);
  const Layout destination = layout_of(to, to_dim, dimensions, size);
  const Shape source_shape = shape_of(from_dim, dimensions, size);
  const Shape destination_shape = shape_of(to_dim, dimensions, size);
  const int walked = walked_dimension(dimensions);
  const long last = source_shape.extent[walked] - 1;
  if (!from || !to || is_empty(source_shape) || is_empty(destination_shape)) {
    return walk_from(0, 1, last);
  }
  const A_COPY_WALK moved =
      start_of(destination) > start_of(source) ? walk_from(last, -1, last) : walk_from(0, 1, last);
  if (lie_apart(source, source_shape, destination, destination_shape) ||
      have_same_steps(source, destination, source_shape)) {
    return moved;
  }
  const Demands demands = demands_of(source, destination, source_shape, destination_shape, walked);
  if (!demands.downwards) return walk_from(0, 1, last);
  if (!demands.upwards) return walk_from(last, -1, last);
  if (demands.from >= 0) return walk_from(demands.from, 1, last);
  if (demands.to >= 0) return walk_from((demands.to + 1) % (last + 1), 1, last);
  return moved;
}

void A_PVASSIGN(const void* from, void* to, A68_INT from_length, A68_INT to_length, A68_INT size) {
  if (from_length != to_length) A_ERROR("A_PVASSIGN: bounds do not match in VECTOR[] assignment");
  if (from_length > 0) std::memmove(to, from, static_cast<size_t>(from_length) * size);
}

// Most rows are short and have no gaps: describing their layout would cost more than the copy.
void ASSIGN2(const void* from, void* to, const A_DIM* from_dim, const A_DIM* to_dim, A68_INT size) {
  const long count = A_extent(*from_dim);
  if (from && count > 0 && count == A_extent(*to_dim) && from_dim->stride == 1 &&
      to_dim->stride == 1) {
    return void(std::memmove(to, from, count * size));
  }
  assign(from, to, from_dim, to_dim, 1, size, "ASSIGN2: bounds do not match in [] assignment");
}

void A_PR2ASSIGN(const void* from, void* to, const A_DIM* from_dim, const A_DIM* to_dim,
                 A68_INT size) {
  assign(from, to, from_dim, to_dim, 2, size, "A_PR2ASSIGN: bounds do not match in [,] assignment");
}

void A_PR3ASSIGN(const void* from, void* to, const A_DIM* from_dim, const A_DIM* to_dim,
                 A68_INT size) {
  assign(from, to, from_dim, to_dim, 3, size,
         "A_PR3ASSIGN: bounds do not match in [,,] assignment");
}
