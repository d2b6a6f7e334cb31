// The ways into the heap. Most allocations never come here: they take the next cell of a cache,
// inline. What is left is to find more free cells, by collecting or growing if need be.
#include <bit>
#include <cstdint>
#include <cstring>

#include "a68library/Asupport/heap.h"
#include "a68library/heap/access.h"
#include "a68library/heap/collector.h"
#include "a68library/heap/policy.h"
#include "a68library/heap/state.h"
#include "a68library/heap/statistics.h"
#include "a68library/heap/trace.h"

namespace a68 {
namespace {

constexpr int attempts = 3;

// Smaller cells, that a stale address would keep, cost less than wiping it away each time.
constexpr size_t least_wiped_cell = 64 * 1024;
constexpr A68_INT word_size = 4;

// A segment leaves the open list when it runs out, so none is searched twice between sweeps.
FreeCells search(Pool& pool, bool just_one) {
  for (; pool.open; pool.open = pool.open->next_open) {
    ++heap.counters.segs_examined;
    const FreeCells found = pool.open->take_free(just_one);
    if (!found.bits) continue;
    ++heap.counters.els_examined;
    heap.counters.bytes_allocated += std::popcount(found.bits) * pool.open->elsize;
    return found;
  }
  return {};
}

// A collection is unlikely to find cells of a kind that the heap does not have. Large cells count
// as one kind here, or each of their many classes could grow the heap without asking.
bool worth_collecting(CellKind kind) {
  const bool known = kind.cached() ? heap.pool(kind).segments > 0 : heap.segments != nullptr;
  return known && current_policy().should_collect();
}

[[gnu::noinline]] FreeCells make_room(const char* routine, CellKind kind, bool just_one) {
  bool may_collect = !in_signal_procedure();
  for (int attempt = 1; attempt < attempts; ++attempt) {
    if (!may_collect) {
      grab_or_fail(kind, 1);
    } else if (worth_collecting(kind) || !grab_segment(kind, 1)) {
      Agc_collect();
      heap.frames_to_wipe = true;
      may_collect = false;
    }
    if (const FreeCells found = search(heap.pool(kind), just_one); found.bits) {
      heap.grab_budget = Heap::full_grab_budget;
      return found;
    }
  }
  internal_error(routine, "looping bacause Agc_grab_seg has failed");
}

[[gnu::cold]] void trace_find(const char* routine, FreeCells found) {
  const size_t size = found.segment->elsize;
  const uintptr_t first = address(found.base) + std::countr_zero(found.bits) * size;
  const uintptr_t end = address(found.base) + std::bit_width(found.bits) * size;
  require(end <= address(found.segment->end()), routine, "elend>segend");
  HEAP_TRACE(allocations, "%s: found space in segctl 0x%lx, element 0x%lx, elements free %d\n",
             routine, address(found.segment), first, std::popcount(found.bits));
  HEAP_TRACE(carving, "%s: ELPTRPLUS( ,0x%lx,%d,%zu) => 0x%lx, elend=0x%lx\n", routine, first, 1,
             size, first + size, end);
}

FreeCells find_free(const char* routine, CellKind kind, bool just_one) {
  FreeCells found = search(heap.pool(kind), just_one);
  if (!found.bits) found = make_room(routine, kind, just_one);
  if (found.segment->elsize >= least_wiped_cell) heap.frames_to_wipe = true;
  if (debugging()) trace_find(routine, found);
  return found;
}

Agc_cache& cache_for(CellKind kind) {
  return kind.cached() ? Agc_caches[kind.scanned][kind.size_class]
                       : Agc_large_caches[kind.size_class];
}

void* take_cached(const char* routine, CellKind kind) {
  Agc_cache& cache = cache_for(kind);
  void* cell;
  while (!Agc_take_cell(&cache, kind.size(), &cell)) {
    const FreeCells found = find_free(routine, kind, false);
    cache = {found.bits, found.base};
  }
  return cell;
}

[[gnu::cold]] void check_result(const char* routine, const void* cell, size_t cleared) {
  ++heap.counters.allocations;
  require(address(cell) % Agc_grain == 0, routine, "elp not word aligned");
  for (size_t i = 0; i < cleared; ++i) {
    require(!static_cast<const char*>(cell)[i], routine, "allocated space not cleared");
  }
  HEAP_TRACE(allocations, "%s: return(element=0x%lx) bytes_allocated=%ld\n", routine, address(cell),
             heap.counters.bytes_allocated);
}

// A cell is cleared where the collector would take what it holds for pointers, or where a program
// could read what a dead object left there. Memory that no cell has used since the system gave it
// is zero already, and clearing it again would only cost the time and the pages.
void clear(const segctl& segment, char* from, size_t bytes) {
  if (segment.fresh) {
    heap.arena.clear_written(from, bytes);
  } else {
    std::memset(from, 0, bytes);
  }
}

// The first `filled` bytes are the caller's to fill. When debugging, the caches are left alone, so
// that the next request comes here too and is traced.
void* allocate(const char* routine, CellKind kind, size_t filled, bool cleared) {
  const HeapAccess access;
  const size_t size = kind.size();
  void* cell;
  const bool from_cache = kind.cached() || (!cleared && kind.size() <= largest_cached_block);
  if (from_cache && !debugging()) {
    cell = take_cached(routine, kind);
    if (cleared) std::memset(static_cast<char*>(cell) + filled, 0, size - filled);
  } else {
    const FreeCells found = find_free(routine, kind, true);
    cell = found.base;
    if (cleared) clear(*found.segment, found.base + filled, size - filled);
  }
  if (debugging()) check_result(routine, cell, cleared && !filled ? size : 0);
  return cell;
}

void require_sensible(A68_INT size) { require(size > 0, "Agc_grab_seg", "elsize not sensible"); }

void count_block(size_t size, A68_LINT n) {
  SizeStatistics& statistics = statistics_for(size);
  ++statistics.blocks;
  statistics.elements += n;
}

// Even an empty block has room for one element.
void* allocate_block(const char* routine, A68_INT size, A68_LINT n, bool scanned, bool zeroed) {
  require_sensible(size);
  size_t bytes;
  if (__builtin_mul_overflow(n > 0 ? n : 1, size, &bytes) || bytes > largest_request) heap_full();
  if (debugging()) count_block(size, n);
  const CellKind kind{class_of(Agc_block_cell_size(bytes)), scanned};
  return allocate(routine, kind, zeroed || n <= 0 ? 0 : bytes, zeroed || scanned);
}

void* refill(Agc_cache* cache) {
  const bool scanned = cache >= Agc_caches[true];
  const CellKind kind{static_cast<size_t>(cache - Agc_caches[scanned]), scanned};
  const size_t size = kind.size();
  HEAP_TRACE(allocations, "Agc_refill_cache(size=%zu)\n", size);

  const HeapAccess access;
  void* cell = std::memset(take_cached("Agc_nalloc", kind), 0, size);
  if (debugging()) {
    ++statistics_for(size).refills;
    count_block(size, 1 + std::popcount(cache->free));
    check_result("Agc_nalloc", cell, size);
  }
  return cell;
}

// A collection, and an allocation of a large cell, leave the addresses of cells in the frames that
// they have left, and so may the frames of the allocation that waited for them. Calls that come
// later do not write over all of those words, and a collection that scanned them would keep the
// cells alive, however large. So before the heap is entered again, the frames below the caller's
// are wiped.
[[gnu::noinline, gnu::no_sanitize_address]] void wipe_dead_frames() {
  constexpr size_t depth = 4096;
  char frames[depth];
  std::memset(frames, 0, depth);
  asm volatile("" : : "r"(frames) : "memory");
}

}  // namespace

void enter() {
  if (A_RARELY(heap.frames_to_wipe)) {
    heap.frames_to_wipe = false;
    wipe_dead_frames();
  }
}
}  // namespace a68

using namespace a68;

void* Agc_1alloc(A68_INT size) {
  HEAP_TRACE(allocations, "Agc_1alloc(size=%d)\n", size);
  require_sensible(size);
  if (debugging()) ++statistics_for(size).objects;
  enter();
  return allocate("Agc_1alloc", {class_of(size), may_hold_pointers(size)}, 0, true);
}

void* Agc_nalloc_as(A68_INT size, A68_LINT n, A68_BOOL scanned, A68_BOOL zeroed) {
  HEAP_TRACE(allocations, "Agc_nalloc(size=%d,elements=%ld)\n", size, n);
  enter();
  return allocate_block("Agc_nalloc", size, n, scanned, zeroed);
}

void* Agc_nalloc(A68_INT size, A68_LINT n) {
  return Agc_nalloc_as(size, n, may_hold_pointers(size), true);
}

void* Agc_alloc4(A68_INT n) {
  HEAP_TRACE(allocations, "Agc_alloc4(elements=%d)\n", n);
  enter();
  return allocate_block("Agc_alloc4", word_size, n, may_hold_pointers(word_size), true);
}

void* Agc_refill_cache(Agc_cache* cache) {
  enter();
  return refill(cache);
}
