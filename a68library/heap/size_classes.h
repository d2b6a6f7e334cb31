// Every object, and every block of elements, takes one cell of its size class. So the cell that
// holds an address is found by a division, and a pointer into a block finds all of it.
#pragma once

#include <cstddef>

#include "a68library/Asupport/heap.h"

namespace a68 {

// An INT counts the bytes of the heap, and the elements of a row.
constexpr size_t largest_request = A_MAX_INT;

constexpr size_t class_of(size_t bytes) { return Agc_size_class(bytes); }
constexpr size_t cell_size_of(size_t size_class) { return Agc_class_cell_size(size_class); }

constexpr size_t size_classes = class_of(largest_request + Agc_block_grain) + 1;

static_assert(cell_size_of(class_of(256)) == 256 && cell_size_of(class_of(257)) == 288);
static_assert(cell_size_of(class_of(512)) == 512 && cell_size_of(class_of(513)) == 576);
static_assert(size_t{Agc_largest_cached} == size_t{1} << Agc_cached_bits);

constexpr bool may_hold_pointers(size_t element_size) { return element_size >= sizeof(void*); }

// Cells of one kind share segments.
struct CellKind {
  size_t size_class;
  bool scanned;  // Whether the collector looks inside them.

  size_t size() const { return cell_size_of(size_class); }
  bool cached() const { return size_class < Agc_cached_sizes; }
};

}  // namespace a68
