#include "a68library/heap/segment.h"

#include <cstring>
#include <utility>

#include "a68library/heap/access.h"
#include "a68library/heap/state.h"
#include "a68library/heap/trace.h"

namespace a68 {
namespace {

constexpr char routine[] = "Agc_grab_seg";

// Segments grow with the heap, up to a size at which they cost next to nothing to look after. In a
// small heap a segment still has room for several large cells, where that takes little memory, or
// each few allocations of a size would need a segment of their own.
constexpr size_t growth_divisor = 128;
constexpr size_t grown_size = 1024 * 1024;
constexpr size_t fewest_cells = 16;
constexpr size_t spread_size = 64 * 1024;

constexpr long signal_allowance = 4 * 1024 * 1024;

// A cell size, which the sums of a new segment divide by many times. It multiplies instead, as
// marking does, which is exact for what a segment can hold.
struct CellSize {
  size_t bytes;
  uint64_t reciprocal;

  explicit CellSize(size_t size) : bytes(size), reciprocal(UINT64_MAX / size + 1) {}

  size_t into(size_t n) const {
    return static_cast<size_t>(__extension__ static_cast<unsigned __int128>(n) * reciprocal >> 64);
  }
};

size_t cells_within(size_t bytes, CellSize elsize) {
  return elsize.into(bytes - segctl::header_size(elsize.into(bytes)));
}

size_t pages_for(CellSize elsize, size_t min_cells) {
  const size_t least = heap.parameters.min_segsize < 0 ? 0 : heap.parameters.min_segsize;
  const size_t grown = lesser(heap.counters.bytes_grabbed / growth_divisor, grown_size);
  const size_t usual = round_up(greater(greater(least, grown), 1), Arena::page_size);
  const size_t fewest = lesser(fewest_cells, elsize.into(spread_size));
  const size_t cells = greater(greater(cells_within(usual, elsize), fewest), min_cells);
  size_t pages = divide_up(segctl::header_size(cells) + cells * elsize.bytes, Arena::page_size);
  while (cells_within(pages * Arena::page_size, elsize) < cells) ++pages;
  return pages;
}

void enter_segment(Arena::Grant grant, CellKind kind, CellSize elsize, size_t pages) {
  const size_t cells = cells_within(pages * Arena::page_size, elsize);
  Pool& pool = heap.pool(kind);
  segctl& segment = *grant.segment;
  segment = {.start = reinterpret_cast<char*>(&segment) + segctl::header_size(cells),
             .bytes = cells * elsize.bytes,
             .elsize = elsize.bytes,
             .reciprocal = elsize.reciprocal,
             .kind = kind,
             .cells = cells,
             .cursor = 0,
             .pages = pages,
             .fresh = grant.fresh,
             .next = heap.segments,
             .next_open = pool.open};
  std::memset(segment.survivors().words, 0, segment.bitmap_words() * sizeof(Bitmap::Word));

  heap.segments = pool.open = &segment;
  ++pool.segments;
  ++heap.counters.segs_allocated;
  heap.counters.bytes_grabbed += segment.bytes;
}

// A kept segment from half to twice the size wanted will do, if it has room for the cells: the
// nearest size that is not smaller, or else the nearest smaller one, so that a kind that empties
// its segments takes them back as they were. Near its limit the heap needs the pages of kept
// segments for segments of other sizes.
Arena::Grant take_pages(size_t& pages, CellSize elsize, size_t min_cells) {
  const auto take_kept = [&](size_t size) -> segctl* {
    segctl* segment = heap.kept[size];
    if (!segment || cells_within(size * Arena::page_size, elsize) < min_cells) return nullptr;
    heap.kept[size] = segment->next;
    heap.kept_bytes -= segment->bytes;
    pages = size;
    return segment;
  };
  const size_t most = lesser(2 * pages, Heap::most_pages_kept), least = pages / 2;
  for (size_t size = pages; size <= most; ++size) {
    if (segctl* segment = take_kept(size)) return {segment, false};
  }
  for (size_t size = lesser(pages, most + 1); size-- > least;) {
    if (segctl* segment = take_kept(size)) return {segment, false};
  }
  const long wanted = static_cast<long>(pages * Arena::page_size);
  if (heap.kept_bytes &&
      heap.counters.bytes_grabbed + heap.kept_bytes + wanted > heap.parameters.max_heapsize) {
    release_kept_segments();
    heap.arena.rewind();
  }
  return heap.arena.take(pages);
}

void count_out(const segctl& segment) {
  --heap.pool(segment.kind).segments;
  --heap.counters.segs_allocated;
  heap.counters.bytes_grabbed -= segment.bytes;
}

void give_back(segctl& segment) {
  HEAP_TRACE(phases, "Agc_collect: freeing seg=0x%lx\n", address(&segment));
  heap.arena.give_back(&segment, segment.pages);
}

// A signal procedure cannot collect, so it may go a little further.
bool over_limit() {
  const long excess = heap.counters.bytes_grabbed - heap.parameters.max_heapsize;
  return excess > 0 && (excess > signal_allowance || !in_signal_procedure());
}

bool refuse() {
  HEAP_TRACE(results, "Agc_grab_seg: cannot obtain more memory from GRAB_SEG, return(FALSE)\n");
  require(--heap.grab_budget >= 0, routine, "GRAB_SEG failed to obtain memory too many times");
  return false;
}

CellKind kind_of_objects(A68_INT elsize, A68_INT min_elements) {
  require(elsize > 0, routine, "elsize not sensible");
  require(min_elements > 0, routine, "min_elements not sensible");
  return {class_of(elsize), may_hold_pointers(elsize)};
}

}  // namespace

bool grab_segment(CellKind kind, size_t min_cells) {
  const Counters& counters = heap.counters;
  HEAP_TRACE(growth, "Agc_grab_seg(elsize=%zu,min_elements=%zu)\n", kind.size(), min_cells);
  HEAP_TRACE(marks, "\tallocations=%u, segs examined=%u, els examined=%u\n", counters.allocations,
             counters.segs_examined, counters.els_examined);
  if (over_limit()) {
    HEAP_TRACE(results, "Agc_grab_seg: heap has overflowed software limit\n");
    return refuse();
  }
  if (min_cells > 1 && kind.size() * min_cells > largest_request) return refuse();

  const CellSize elsize{kind.size()};
  size_t pages = pages_for(elsize, min_cells);
  const Arena::Grant grant = take_pages(pages, elsize, min_cells);
  if (!grant.segment) return refuse();
  enter_segment(grant, kind, elsize, pages);

  if (tracing(Level::segments)) trace_segment(routine, *grant.segment);
  HEAP_TRACE(growth,
             "Agc_grab_seg: return(TRUE) new segctl=0x%lx, seg size=%zu, segs_allocated=%ld\n",
             address(grant.segment), pages * Arena::page_size, counters.segs_allocated);
  return true;
}

void grab_or_fail(CellKind kind, size_t min_cells) {
  if (!grab_segment(kind, min_cells)) heap_full();
}

// Its pages stay with the segment in the arena's table. With its bitmaps clear, a stale pointer
// into it finds no cell in use.
void keep_segment(segctl& segment) {
  count_out(segment);
  if (segment.pages > Heap::most_pages_kept) return give_back(segment);
  std::memset(segment.unmarked().words, 0, segment.bitmap_words() * sizeof(Bitmap::Word));
  segment.next = std::exchange(heap.kept[segment.pages], &segment);
  heap.kept_bytes += segment.bytes;
}

void release_kept_segments() {
  for (segctl*& list : heap.kept) {
    while (segctl* segment = list) {
      list = segment->next;
      give_back(*segment);
    }
  }
  heap.kept_bytes = 0;
}

void trace_segment(const char* heading, const segctl& segment) {
  std::fprintf(stderr, "%s: segctlp=0x%lx, elsize=%zu, start=0x%lx, end=0x%lx, size=%zu,els=%zu\n",
               heading, address(&segment), segment.elsize, address(segment.start),
               address(segment.end()), segment.bytes, segment.cells);
}

}  // namespace a68

A68_BOOL Agc_grab_seg(A68_INT elsize, A68_INT min_elements) {
  const a68::HeapAccess access;
  return a68::grab_segment(a68::kind_of_objects(elsize, min_elements), min_elements);
}

void Agc_grab_or_fail(A68_INT elsize, A68_INT min_elements) {
  if (!Agc_grab_seg(elsize, min_elements)) a68::heap_full();
}
