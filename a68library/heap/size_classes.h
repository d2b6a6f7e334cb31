// Every object, and every block of elements, takes one cell of the next size class. So the cell
// that holds an address is found by a division, and a pointer into a block finds all of it.
//
// The classes go up by a grain as far as the caches do, and from there in eight steps to each
// doubling, so that no more than a ninth of a large cell is wasted.
#pragma once

#include <bit>
#include <cstddef>

#include "a68library/Asupport/heap.h"

namespace a68 {

// An INT counts the bytes of the heap, and the elements of a row.
constexpr size_t largest_request = A_MAX_INT;

constexpr size_t step_bits = 3;
constexpr size_t steps_per_doubling = 1 << step_bits;
constexpr size_t cached_bits = std::countr_zero(size_t{Agc_largest_cached});

constexpr size_t class_of(size_t bytes) {
  const size_t last = bytes - 1;
  if (bytes <= Agc_largest_cached) return last / Agc_grain;
  const size_t top_bit = std::bit_width(last) - 1;
  const size_t step = (last >> (top_bit - step_bits)) % steps_per_doubling;
  return Agc_cached_sizes + (top_bit - cached_bits) * steps_per_doubling + step;
}

constexpr size_t cell_size_of(size_t size_class) {
  if (size_class < Agc_cached_sizes) return (size_class + 1) * Agc_grain;
  const size_t steps = size_class - Agc_cached_sizes;
  const size_t step_size = size_t{1} << (cached_bits + steps / steps_per_doubling - step_bits);
  return (steps_per_doubling + steps % steps_per_doubling + 1) * step_size;
}

constexpr size_t size_classes = class_of(largest_request + Agc_block_grain) + 1;

static_assert(cell_size_of(class_of(256)) == 256 && cell_size_of(class_of(257)) == 288);
static_assert(cell_size_of(class_of(512)) == 512 && cell_size_of(class_of(513)) == 576);

constexpr bool may_hold_pointers(size_t element_size) { return element_size >= sizeof(void*); }

// Cells of one kind share segments.
struct CellKind {
  size_t size_class;
  bool scanned;  // Whether the collector looks inside them.

  size_t size() const { return cell_size_of(size_class); }
  bool cached() const { return size_class < Agc_cached_sizes; }
};

}  // namespace a68
