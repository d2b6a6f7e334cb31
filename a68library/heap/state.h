// Everything the heap knows. It is one static record, because translated code has no way to pass it
// along. It never points at a cell, and it is not scanned for roots.
#pragma once

#include <cstddef>
#include <cstdint>

#include "a68library/Asupport/faults.h"
#include "a68library/heap/arena.h"
#include "a68library/heap/segment.h"
#include "a68library/heap/size_classes.h"

namespace a68 {

struct Parameters {
  A68_INT max_heapsize = 1 << 30;  // No segment is added while the heap holds more.
  A68_INT min_heapsize = 1 << 20;  // The threshold policy leaves a smaller heap alone.
  A68_INT min_segsize = 4096;
  A68_INT min_collect = -256;  // Growth between collections: bytes, or minus so many 256ths.
  A68_INT min_next_collect = 0;
  A68_INT policy = 0;  // An index of Agc_policy.
};

struct Counters {
  unsigned allocations = 0;
  unsigned segs_examined = 0;
  unsigned els_examined = 0;  // Finds of free cells.
  long segs_allocated = 0;
  long bytes_grabbed = 0;    // In all cells.
  long bytes_allocated = 0;  // In cells that are in no free run.
};

// The segments of one kind.
struct Pool {
  segctl* open = nullptr;
  size_t segments = 0;
};

struct Heap {
  static constexpr int full_grab_budget = 100;
  static constexpr size_t most_pages_kept = 256;

  Parameters parameters;
  Counters counters;
  int debug_level = -1;
  int grab_budget = full_grab_budget;  // Refusals allowed before an allocation succeeds again.
  bool frames_to_wipe = false;         // Once the heap is left.
  Arena arena;
  segctl* segments = nullptr;
  Pool pools[2][size_classes];

  // Segments that the last sweep found empty, by their number of pages, and linked by `next`. They
  // lie outside the heap and its counts, and a new segment of the same size, of any kind, is made
  // from one of them before the arena is asked for more pages.
  segctl* kept[most_pages_kept + 1] = {};
  long kept_bytes = 0;  // In their cells.

  Pool& pool(CellKind kind) { return pools[kind.scanned][kind.size_class]; }
};

extern constinit Heap heap;

constexpr size_t largest_cached_block = Agc_largest_uncleared;
constexpr size_t large_cache_count = class_of(largest_cached_block) + 1;

// What the allocators have not handed out from their caches is left to the next sweep.
void empty_caches();

// Called first by the ways into the heap that may collect, while their own frames hold no cell.
void enter();

[[noreturn]] void heap_full();

// Faults with "Garbage collector:internal error in <routine> -- <failure>".
[[noreturn]] void internal_error(const char* routine, const char* failure);

inline void require(bool holds, const char* routine, const char* failure) {
  if (!holds) internal_error(routine, failure);
}

}  // namespace a68
