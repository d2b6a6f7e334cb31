// Marking: from the static data and then from the stack, on a stack of areas to scan.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "a68library/heap/collector.h"
#include "a68library/heap/state.h"
#include "a68library/heap/statistics.h"
#include "a68library/heap/trace.h"

extern "C" {
extern char __data_start[], _end[];  // From the linker.
extern void* __libc_stack_end;       // Above every frame, main's included.

// Present when AddressSanitizer is, which may keep a function's locals away from the stack.
[[gnu::weak]] void* __asan_get_current_fake_stack();
[[gnu::weak]] void* __asan_addr_is_in_fake_stack(void* stack, void* address, void** first,
                                                 void** end);
}

namespace a68 {
namespace {

using Word [[gnu::may_alias]] = uintptr_t;

// Scanning reads whatever lies between variables too.
[[gnu::no_sanitize_address]] inline uintptr_t peek(const Word* word) { return *word; }

struct Area {
  const Word* first;
  const Word* end;

  size_t bytes() const { return (end - first) * sizeof(Word); }
};

Area area_between(const void* first, const void* end) {
  return {reinterpret_cast<const Word*>(round_up(address(first), sizeof(Word))),
          reinterpret_cast<const Word*>(address(end) / sizeof(Word) * sizeof(Word))};
}

// A long area is scanned a piece at a time, so that what it points at is not all stacked at once.
constexpr size_t piece_words = 256;

// The areas that are marked but not yet scanned.
class TracingStack {
 public:
  static constexpr size_t initial_size = 2 * piece_words;

  TracingStack() { resize(initial_size); }
  ~TracingStack() { std::free(bottom_); }
  TracingStack(const TracingStack&) = delete;
  TracingStack& operator=(const TracingStack&) = delete;

  Area* bottom() const { return bottom_; }

  // Answers where `top` is, once there is room above it for all that one piece can push.
  Area* with_room(Area* top) { return A_RARELY(top >= high_water_) ? grow(top) : top; }

 private:
  void resize(size_t size) {
    bottom_ = static_cast<Area*>(std::realloc(bottom_, size * sizeof(Area)));
    if (!bottom_) A_ERROR("Garbage collector:no more memory for HEAP tracing tstack");
    size_ = size;
    high_water_ = bottom_ + size - piece_words - 1;
  }

  [[gnu::noinline]] Area* grow(Area* top) {
    const size_t depth = top - bottom_;
    resize(2 * size_);
    HEAP_TRACE(parameters, "PUSH: growing tracing stack to %zu elements, stack at 0x%lx\n", size_,
               address(bottom_));
    return bottom_ + depth;
  }

  Area* bottom_ = nullptr;
  Area* high_water_ = nullptr;
  size_t size_ = 0;
};

// Marks the cell that the word points into, and pushes it if it is new and has to be scanned.
template <bool traced>
[[gnu::always_inline]] inline Area* mark_word(const Arena::Map& map, uintptr_t word, Area* top) {
  segctl* segment = map.segment_at(word);
  if (!segment) return top;
  const size_t offset = word - address(segment->start);
  if (offset >= segment->bytes) return top;
  if (traced) {
    HEAP_TRACE(marks, "Agc_collect, found_segment: ptr=0x%lx, segctlp=0x%lx, elsize=%zu\n", word,
               address(segment), segment->elsize);
  }
  const size_t index = segment->index_at(offset);
  if (!segment->unmarked().take(index) || !segment->kind.scanned) return top;

  // Most pointers are to the start of a cell. As long as this is a branch, and not a subtraction,
  // the processor can follow them without waiting for the division.
  if (const size_t inside = offset - index * segment->elsize; A_RARELY(inside)) {
    word -= inside;
    asm volatile("" : "+r"(word));
  }
  const char* cell = reinterpret_cast<const char*>(word);
  *top = {reinterpret_cast<const Word*>(cell),
          reinterpret_cast<const Word*>(cell + segment->elsize)};
  if (traced) {
    HEAP_TRACE(marks, "Agc_collect: PUSH( ptr=0x%lx, size=%zu )\n", address(cell), top->bytes());
  }
  return top + 1;
}

template <bool traced>
[[gnu::always_inline]] inline Area* scan(const Arena::Map& map, Area area, Area* top) {
  if (A_RARELY(area.bytes() > piece_words * sizeof(Word))) {
    *top++ = {area.first + piece_words, area.end};
    area.end = area.first + piece_words;
  }
  if (traced) {
    HEAP_TRACE(marks, "Agc_collect: AREA scan, ptr=0x%lx -> 0x%lx, size=%zu\n", address(area.first),
               address(area.end), area.bytes());
  }
  for (; area.first < area.end; ++area.first) {
    if (traced) {
      HEAP_TRACE(words, "Agc_collect: AREA scan step, ptr=0x%lx, size=%zu, p=0x%lx\n",
                 address(area.first), area.bytes(), peek(area.first));
    }
    top = mark_word<traced>(map, peek(area.first), top);
  }
  return top;
}

// What was allocated together is best scanned together. Objects mostly point at older ones, so such
// a scan walks down through memory, and what it will want can be fetched beforehand.
constexpr size_t reach = 1024;

bool are_near(const Word* a, const Word* b) { return address(a) - address(b) + reach < 2 * reach; }

void prefetch_older(const Word* cell) {
  __builtin_prefetch(reinterpret_cast<const void*>(address(cell) - 2 * reach));
}

// Marks everything that can be reached from the area. One that lies far from the last waits in a
// short queue while its memory is fetched, so that several cache misses overlap.
template <bool traced>
void mark_reachable(Area area, TracingStack& stack) {
  constexpr size_t queue_size = 16;
  Area queue[queue_size];
  size_t entered = 0, left = 0;

  const Arena::Map map = heap.arena.map();
  for (Area* top = stack.bottom();;) {
    top = scan<traced>(map, area, stack.with_room(top));
    if (top != stack.bottom() && are_near(top[-1].first, area.first)) {
      area = *--top;
      prefetch_older(area.first);
      continue;
    }
    while (top != stack.bottom() && entered - left < queue_size) {
      __builtin_prefetch((--top)->first);
      queue[entered++ % queue_size] = *top;
    }
    if (entered == left) return;
    area = queue[left++ % queue_size];
  }
}

void mark_from(Area root, TracingStack& stack) {
  if (tracing(Level::marks)) return mark_reachable<true>(root, stack);
  mark_reachable<false>(root, stack);
}

void mark_displaced_frames(Area frames, TracingStack& stack) {
  void* displaced = __asan_get_current_fake_stack ? __asan_get_current_fake_stack() : nullptr;
  if (!displaced) return;
  for (const Word* word = frames.first; word < frames.end; ++word) {
    void *first, *end;
    if (__asan_addr_is_in_fake_stack(displaced, reinterpret_cast<void*>(peek(word)), &first,
                                     &end)) {
      mark_from(area_between(first, end), stack);
    }
  }
}

// Every cell in use starts unmarked. The free ones count as marked, so that a stale pointer cannot
// bring their old contents back to life.
void start_bitmaps(segctl& segment) {
  const size_t bytes = segment.bitmap_words() * sizeof(Bitmap::Word);
  segment.survivors().fill({0, segment.cursor}, true);
  std::memcpy(segment.unmarked().words, segment.survivors().words, bytes);
  if (tracing(Level::marks)) trace_segment("Agc_collect{mark}", segment);
  HEAP_TRACE(marks, "Agc_collect:\t\tbitmap, ptr=0x%lx, size=%zu\n",
             address(segment.unmarked().words), bytes);
}

// The heap's own records hold no address of a cell once the caches are emptied, and they are most
// of the static data, which is scanned at every collection.
void mark_statics(Area statics, TracingStack& stack) {
  const auto area_of = [](const auto* first, const auto* end) {
    return Area{reinterpret_cast<const Word*>(first), reinterpret_cast<const Word*>(end)};
  };
  const std::span<const SizeStatistics> table = statistics_table();
  Area own[] = {area_of(&heap, &heap + 1), area_of(&Agc_caches, &Agc_caches + 1),
                area_of(Agc_large_caches, Agc_large_caches + large_cache_count),
                area_of(table.data(), table.data() + table.size())};
  std::sort(std::begin(own), std::end(own),
            [](const Area& a, const Area& b) { return a.first < b.first; });
  for (const Area& record : own) {
    if (record.first < statics.first || record.end > statics.end) continue;
    mark_from({statics.first, record.first}, stack);
    statics.first = record.end;
  }
  mark_from(statics, stack);
}

void trace_root(Area root) {
  HEAP_TRACE(roots, "AREA: base = 0x%lx, size = %zu (end = 0x%lx)\n", address(root.first),
             root.bytes(), address(root.end));
}

void trace_next_root(Area root) {
  trace_root(root);
  HEAP_TRACE(marks, "Agc_collect: NEXT_AREA, ptr=0x%lx, size=%zu\n", address(root.first),
             root.bytes());
}

}  // namespace

void Agc_mark(const void* stack_top) {
  HEAP_TRACE(phases, "Started trace... setting up bitmaps...\n");
  for (segctl* segment = heap.segments; segment; segment = segment->next) start_bitmaps(*segment);
  HEAP_TRACE(segments, "Agc_collect: heap address=0x%lx, heap size=%zu\n", heap.arena.map().base,
             heap.arena.map().bytes);

  TracingStack stack;
  HEAP_TRACE(phases, "Initialising stack scan...\n");
  const Area statics = area_between(__data_start, _end);
  trace_root(statics);
  mark_statics(statics, stack);

  const Area frames = area_between(stack_top, __libc_stack_end);
  trace_next_root(frames);
  mark_from(frames, stack);
  mark_displaced_frames(frames, stack);

  trace_next_root({});
  HEAP_TRACE(phases, "End of trace\n");
}

}  // namespace a68
