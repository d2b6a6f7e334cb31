/*
 * Frees the cells that marking did not reach. A collection empties the caches, marks from its own
 * stack frame, and then sweeps: each segment's bitmap is reduced to the survivors, the lists of
 * segments with free cells are rebuilt, and the bytes in use are counted afresh. When debugging,
 * the counters are checked against the segments before and after. Agc_collect does not claim the
 * heap itself, so its caller must already hold a HeapAccess, as Agc_collect_now does.
 */
#include "a68library/heap/collector.h"

#include <bit>

#include "a68library/Asupport/heap.h"
#include "a68library/heap/access.h"
#include "a68library/heap/policy.h"
#include "a68library/heap/state.h"
#include "a68library/heap/statistics.h"
#include "a68library/heap/trace.h"

namespace a68 {
namespace {

constexpr char routine[] = "Agc_collect";

// Answers the number of cells that survive.
size_t sweep_segment(segctl& segment) {
  if (tracing(Level::segments)) trace_segment("Agc_collect{free list reconstruct}", segment);
  Bitmap::Word* survivors = segment.survivors().words;
  const Bitmap::Word* dead = segment.unmarked().words;
  size_t live = 0;
  for (size_t i = 0; i < segment.bitmap_words(); ++i) {
    // Survivors 1011 with unmarked 0010 leave 1001, which is two live cells.
    survivors[i] &= ~dead[i];
    if (survivors[i]) live += std::popcount(survivors[i]);
  }
  segment.cursor = 0;
  // Cells freed here may hold old contents, so the allocator must now clear them itself and not
  // rely on untouched pages.
  segment.fresh = false;
  return live;
}

size_t cells_in_use(segctl& segment) {
  size_t count = segment.cursor;
  // Cells below the cursor all count as in use, and above it only survivors do. With the cursor at
  // 10 and survivors 12 to 14, the answer is 13.
  for (Run run{0, segment.cursor}; run.end < segment.cells; count += run.size()) {
    run = segment.survivors().find_run({run.end, segment.cells}, true, segment.cells);
  }
  return count;
}

void report() {
  const Parameters& parameters = heap.parameters;
  const Counters& counters = heap.counters;
  HEAP_TRACE(parameters,
             "Agc_collect: min_segsize=%d, min_heapsize=%d, max_heapsize=%d\n"
             "Agc_collect: min_collect=%d, min_next_collect=%d\n",
             parameters.min_segsize, parameters.min_heapsize, parameters.max_heapsize,
             parameters.min_collect, parameters.min_next_collect);
  HEAP_TRACE(results,
             "Agc_collect: return; segs_grabbed=%ld, bytes_grabbed=%ld, bytes_allocated=%ld\n",
             counters.segs_allocated, counters.bytes_grabbed, counters.bytes_allocated);
  require(counters.bytes_grabbed >= counters.bytes_allocated, routine,
          "b_grabbed less than b_allocated");
  // After a sweep each listed segment has a live cell, so segments without bytes in use mean a
  // wrong count.
  const bool empty = !counters.segs_allocated && !counters.bytes_grabbed;
  require(empty || (counters.segs_allocated > 0 && counters.bytes_allocated > 0), routine,
          "statistics incorrect");
  Agc_statistics();
}

// Its frame lies below the registers that its caller saved.
[[gnu::noinline]] void mark_from_here() {
  Agc_mark(__builtin_frame_address(0));
  asm volatile("");  // Not a tail call: the frame must stay.
}

}  // namespace

// Only the bitmaps are touched. The open lists come out oldest first. A program that empties
// segments is likely to want as many again before long, so the empty ones are kept for that until
// the next sweep.
void Agc_sweep() {
  // This has to come first, or the segments that this sweep keeps would be released at once.
  release_kept_segments();
  for (segctl* segment = heap.segments; segment; segment = segment->next) {
    // Needs a pass of its own: segments share pools, and resetting a pool in the main loop would
    // drop segments already put on its list.
    heap.pool(segment->kind).open = nullptr;
  }
  heap.counters.bytes_allocated = 0;
  for (segctl** link = &heap.segments; *link;) {
    segctl& segment = **link;
    const size_t live = sweep_segment(segment);
    if (live == 0) {
      *link = segment.next;
      // The segment is already unlinked, and `link` stays put because it now leads to the
      // following segment.
      keep_segment(segment);
      continue;
    }
    heap.counters.bytes_allocated += live * segment.elsize;
    // Full segments stay off the open list, so searches do not visit them.
    if (live < segment.cells) {
      Pool& pool = heap.pool(segment.kind);
      segment.next_open = pool.open;
      pool.open = &segment;
    }
    link = &segment.next;
  }
  heap.arena.settle();
}

void Agc_check_heap() {
  Counters found;
  for (segctl* segment = heap.segments; segment; segment = segment->next) {
    require(segment->cells > 0 && segment->elsize == segment->kind.size() &&
                segment->bytes == segment->cells * segment->elsize &&
                heap.arena.map().segment_at(address(segment->end() - 1)) == segment,
            routine, "HEAP segments corrupt at start of gc");
    // cells_in_use relies on this bound, so it is checked before the count below.
    require(segment->cursor <= segment->cells, "phase", "elp not within segment");
    ++found.segs_allocated;
    found.bytes_grabbed += segment->bytes;
    // Cells handed to a cache are included, used or not, because the allocator counts them when it
    // fills the cache.
    found.bytes_allocated += cells_in_use(*segment) * segment->elsize;
  }
  const Counters& kept = heap.counters;
  require(found.segs_allocated == kept.segs_allocated, "phase",
          "count of grabbed segments incorrect");
  require(found.bytes_grabbed == kept.bytes_grabbed, "phase", "count of bytes grabbed incorrect");
  require(found.bytes_allocated == kept.bytes_allocated, "phase",
          "count of bytes allocated incorrect");
}

[[gnu::noinline]] void Agc_collect() {
  __builtin_unwind_init();  // Saves in this frame the registers that callers may keep pointers in.
  HEAP_TRACE(parameters, "Agc_collect: allocations=%u, segs_examined=%u, els_examined=%u\n",
             heap.counters.allocations, heap.counters.segs_examined, heap.counters.els_examined);
  if (debugging()) Agc_check_heap();
  // Cells still waiting in a cache are not in use, so the sweep may free them. A cache that went
  // on offering them could give out a cell that a search also hands out.
  empty_caches();
  mark_from_here();
  Agc_sweep();
  if (debugging()) Agc_check_heap();
  current_policy().after_collection();
  report();
}

}  // namespace a68

void Agc_collect_now() {
  // Wipes old addresses from the dead frames first, so that marking does not keep their cells
  // alive.
  a68::enter();
  const a68::HeapAccess access;
  // Inside a signal procedure the request is dropped, not postponed. A call while the heap is busy
  // does not get this far, since HeapAccess reports it as a fault.
  if (a68::heap.segments && !a68::in_signal_procedure()) a68::Agc_collect();
}
