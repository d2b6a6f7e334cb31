// The ways into the heap. Most allocations never come here: they take the next cell of a cache,
// inline. What is left is to find the next free run, by collecting or growing if need be.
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
constexpr size_t whole_run = SIZE_MAX;
constexpr A68_INT word_size = 4;

struct FreeRun {
  segctl* segment;
  Run cells;
};

// A segment leaves the open list when it runs out, so none is searched twice between sweeps.
[[gnu::always_inline]] inline FreeRun search(Pool& pool, size_t longest) {
  for (; pool.open; pool.open = pool.open->next_open) {
    ++heap.counters.segs_examined;
    const Run cells = pool.open->take_run(longest);
    if (cells.empty()) continue;
    ++heap.counters.els_examined;
    heap.counters.bytes_allocated += cells.size() * pool.open->elsize;
    return {pool.open, cells};
  }
  return {};
}

// A collection is unlikely to find cells of a kind that the heap does not have. Large cells count
// as one kind here, or each of their many classes could grow the heap without asking.
bool worth_collecting(CellKind kind) {
  const bool known = kind.cached() ? heap.pool(kind).segments > 0 : heap.segments != nullptr;
  return known && current_policy().should_collect() && !in_signal_procedure();
}

[[gnu::noinline]] FreeRun make_room(const char* routine, CellKind kind, size_t longest) {
  bool collected = false;
  for (int attempt = 1; attempt < attempts; ++attempt) {
    if (collected) {
      grab_or_fail(kind, 1);
    } else if (worth_collecting(kind) || !grab_segment(kind, 1)) {
      Agc_collect();
      collected = true;
    }
    if (const FreeRun run = search(heap.pool(kind), longest); run.segment) {
      heap.grab_budget = Heap::full_grab_budget;
      return run;
    }
  }
  internal_error(routine, "looping bacause Agc_grab_seg has failed");
}

[[gnu::cold]] void trace_run(const char* routine, FreeRun run) {
  const segctl& segment = *run.segment;
  const uintptr_t first = address(segment.cell(run.cells.first));
  const uintptr_t end = address(segment.cell(run.cells.end));
  require(end <= address(segment.end()), routine, "elend>segend");
  require(end > first, routine, "elend<=elp");
  HEAP_TRACE(allocations, "%s: found space in segctl 0x%lx, element 0x%lx, elements free %zu\n",
             routine, address(&segment), first, run.cells.size());
  HEAP_TRACE(carving, "%s: ELPTRPLUS( ,0x%lx,%d,%zu) => 0x%lx, elend=0x%lx\n", routine, first, 1,
             segment.elsize, first + segment.elsize, end);
}

[[gnu::always_inline]] inline FreeRun take_run(const char* routine, CellKind kind, size_t longest) {
  FreeRun run = search(heap.pool(kind), longest);
  if (!run.segment) run = make_room(routine, kind, longest);
  if (debugging()) trace_run(routine, run);
  return run;
}

// Answers the first cell of the new run, and leaves the others in the cache.
[[gnu::always_inline]] inline char* refill(const char* routine, CellKind kind) {
  const FreeRun run = take_run(routine, kind, whole_run);
  Agc_cache& cache = Agc_caches[kind.scanned][kind.size_class];
  char* cell = run.segment->cell(run.cells.first);
  cache.next = address(cell + run.segment->elsize);
  cache.limit = address(run.segment->cell(run.cells.end));
  return cell;
}

[[gnu::cold]] void check_result(const char* routine, const char* cell, size_t cleared) {
  ++heap.counters.allocations;
  require(address(cell) % Agc_grain == 0, routine, "elp not word aligned");
  for (size_t i = 0; i < cleared; ++i) require(!cell[i], routine, "allocated space not cleared");
  HEAP_TRACE(allocations, "%s: return(element=0x%lx) bytes_allocated=%ld\n", routine, address(cell),
             heap.counters.bytes_allocated);
}

// The first `filled` bytes are the caller's to fill. When debugging, the caches are left alone, so
// that the next request comes here too and is traced.
[[gnu::always_inline]] inline void* allocate(const char* routine, CellKind kind, size_t filled,
                                             bool cleared) {
  const HeapAccess access;
  const size_t size = kind.size();
  void* cell;
  bool zero_already = false;
  if (kind.cached() && !debugging()) {
    if (!Agc_take_cell(Agc_cache_for(size, kind.scanned), size, &cell))
      cell = refill(routine, kind);
  } else {
    const FreeRun run = take_run(routine, kind, 1);
    cell = run.segment->cell(run.cells.first);
    zero_already = run.segment->fresh;
  }
  if (cleared && !zero_already) std::memset(static_cast<char*>(cell) + filled, 0, size - filled);
  if (debugging()) check_result(routine, static_cast<char*>(cell), cleared && !filled ? size : 0);
  return cell;
}

void require_sensible(A68_INT size) { require(size > 0, "Agc_grab_seg", "elsize not sensible"); }

void count_block(size_t size, A68_LINT n) {
  SizeStatistics& statistics = statistics_for(size);
  ++statistics.blocks;
  statistics.elements += n;
}

// Even an empty block has room for one element.
[[gnu::always_inline]] inline void* allocate_block(const char* routine, A68_INT size, A68_LINT n,
                                                   bool scanned, bool zeroed) {
  require_sensible(size);
  size_t bytes;
  if (__builtin_mul_overflow(n > 0 ? n : 1, size, &bytes) || bytes > largest_request) heap_full();
  if (debugging()) count_block(size, n);
  const CellKind kind{class_of(Agc_block_cell_size(bytes)), scanned};
  return allocate(routine, kind, zeroed || n <= 0 ? 0 : bytes, zeroed || scanned);
}

}  // namespace
}  // namespace a68

using namespace a68;

void* Agc_1alloc(A68_INT size) {
  HEAP_TRACE(allocations, "Agc_1alloc(size=%d)\n", size);
  require_sensible(size);
  if (debugging()) ++statistics_for(size).objects;
  return allocate("Agc_1alloc", {class_of(size), may_hold_pointers(size)}, 0, true);
}

void* Agc_nalloc_as(A68_INT size, A68_LINT n, A68_BOOL scanned, A68_BOOL zeroed) {
  HEAP_TRACE(allocations, "Agc_nalloc(size=%d,elements=%ld)\n", size, n);
  return allocate_block("Agc_nalloc", size, n, scanned, zeroed);
}

void* Agc_nalloc(A68_INT size, A68_LINT n) {
  return Agc_nalloc_as(size, n, may_hold_pointers(size), true);
}

void* Agc_alloc4(A68_INT n) {
  HEAP_TRACE(allocations, "Agc_alloc4(elements=%d)\n", n);
  return allocate_block("Agc_alloc4", word_size, n, may_hold_pointers(word_size), true);
}

void* Agc_refill_cache(Agc_cache* cache) {
  const bool scanned = cache >= Agc_caches[true];
  const CellKind kind{static_cast<size_t>(cache - Agc_caches[scanned]), scanned};
  const size_t size = kind.size();
  HEAP_TRACE(allocations, "Agc_refill_cache(size=%zu)\n", size);

  const HeapAccess access;
  char* cell = refill("Agc_nalloc", kind);
  std::memset(cell, 0, size);
  if (debugging()) {
    ++statistics_for(size).refills;
    count_block(size, (cache->limit - address(cell)) / size);
    check_result("Agc_nalloc", cell, size);
  }
  return cell;
}
