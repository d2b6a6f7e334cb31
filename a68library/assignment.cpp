// Every assignment is seen as one of three dimensions, the missing ones of a single element.
#include "a68library/Asupport/assignment.h"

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

bool is_packed(const Layout& layout, const Shape& shape) {
  const Layout packed = packed_layout(nullptr, shape);
  for (int k = 0; k < most_dimensions; ++k) {
    if (shape.extent[k] > 1 && layout.step[k] != packed.step[k]) return false;
  }
  return true;
}

uintptr_t start_of(const Layout& layout) { return reinterpret_cast<uintptr_t>(layout.first); }

// Strides are never negative.
uintptr_t end_of(const Layout& layout, const Shape& shape) {
  uintptr_t end = start_of(layout) + shape.size;
  for (int k = 0; k < most_dimensions; ++k) end += (shape.extent[k] - 1) * layout.step[k];
  return end;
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
    default: return copy_spaced(from, from_step, to, to_step, count, size);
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
  if (!shape.extent[0] || !shape.extent[1] || !shape.extent[2] || !from.first) return;
  const long count = shape.extent[0] * shape.extent[1] * shape.extent[2];
  if (is_packed(from, shape) && is_packed(to, shape)) {
    std::memmove(to.first, from.first, count * shape.size);
  } else if (end_of(from, shape) <= start_of(to) || end_of(to, shape) <= start_of(from)) {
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

}  // namespace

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
