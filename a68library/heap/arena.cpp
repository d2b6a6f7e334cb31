/*
 * Hands out runs of whole pages to segments from one reserved stretch of address space, and takes
 * them back. The first request reserves the space and its tables, and pages become accessible only
 * as requests reach further up. Two bitmaps and a table of owners, all indexed by page, hold the
 * state. After a sweep, settle discards surplus free pages and sends the searches back to the
 * bottom.
 */
#include "a68library/heap/arena.h"

#include <sys/mman.h>

#include <bit>
#include <cstring>

namespace a68 {
namespace {

constexpr size_t megabyte = size_t{1} << 20;

// Twice what the heap can hold, with its limit at the largest INT and one largest block beyond it.
constexpr size_t most_reserved = 8192 * megabyte;
constexpr size_t least_reserved = 4 * megabyte;

// Pages become accessible a huge page at a time. A small heap is spared their bulk.
constexpr size_t huge_page_size = 2 * megabyte;
constexpr size_t small_heap = 4 * megabyte;

// Memory is returned only in pieces that are whole pages on any system.
constexpr size_t discard_unit = 65536 / Arena::page_size;

void* map_memory(size_t bytes, int protection) {
  void* memory = mmap(nullptr, bytes, protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return memory == MAP_FAILED ? nullptr : memory;
}

}  // namespace

// Where address space is rationed, takes the largest power of two that it can get.
bool Arena::reserve() {
  for (size_t bytes = most_reserved; bytes >= least_reserved; bytes /= 2) {
    // The extra huge page leaves room to round the base up to a huge page boundary and still have
    // `bytes` beyond it.
    void* space = map_memory(bytes + huge_page_size, PROT_NONE);
    if (!space) continue;
    const size_t pages = bytes / page_size;
    const size_t words = Bitmap::words_for(pages);
    // One mapping holds both bitmaps and then the owners. It starts as zeros, which means no page
    // taken, none written and none owned.
    void* tables = map_memory(2 * words * sizeof(Bitmap::Word) + pages * sizeof(segctl*),
                              PROT_READ | PROT_WRITE);
    if (!tables) {
      munmap(space, bytes + huge_page_size);
      continue;
    }
    base_ = round_up(reinterpret_cast<uintptr_t>(space), huge_page_size);
    reserved_ = pages;
    taken_.words = static_cast<Bitmap::Word*>(tables);
    written_.words = taken_.words + words;
    owners_ = reinterpret_cast<segctl**>(written_.words + words);
    madvise(address_of(small_heap / page_size), bytes - small_heap, MADV_HUGEPAGE);
    return true;
  }
  return false;
}

bool Arena::commit(size_t pages) {
  if (pages <= committed_) return true;
  // `pages` counts from the base, so 513 makes 1024 pages accessible. The reserve is a multiple of
  // 512 pages, so rounding up cannot pass its end.
  const size_t end = round_up(pages, huge_page_size / page_size);
  const size_t bytes = (end - committed_) * page_size;
  if (mprotect(address_of(committed_), bytes, PROT_READ | PROT_WRITE) != 0) return false;
  committed_ = end;
  return true;
}

Run Arena::find_free(size_t pages) {
  size_t& rover = rovers_[std::bit_width(pages)];
  for (;;) {
    const Run run = taken_.find_run({rover, reserved_}, false, pages);
    // The rover also passes gaps that were too short. Requests for 4 to 7 pages share one, so a
    // gap of 5 refused to a request for 7 is not offered to a later request for 4 until the rovers
    // are reset.
    rover = run.end;
    if (run.empty() || run.size() == pages) return run;
  }
}

// Pages given back have held cells.
void Arena::assign(Run pages, segctl* owner) {
  taken_.fill(pages, owner != nullptr);
  // Taking pages leaves these bits alone, since clear_written needs to know what the pages held
  // before.
  if (!owner) written_.fill(pages, true);
  for (size_t page = pages.first; page < pages.end; ++page) owners_[page] = owner;
}

Arena::Grant Arena::take(size_t pages) {
  if (!reserved_ && !reserve()) return {};
  const Run run = find_free(pages);
  if (run.empty() || !commit(run.end)) return {};
  const Grant grant{static_cast<segctl*>(address_of(run.first)), true};
  // Each page of the run gets the owner, so an address deep inside a long segment still finds it.
  assign(run, grant.segment);
  recent_demand_ += pages;
  return grant;
}

void Arena::give_back(const segctl* segment, size_t pages) {
  const size_t first = (reinterpret_cast<uintptr_t>(segment) - base_) / page_size;
  assign({first, first + pages}, nullptr);
}

void Arena::clear_written(char* from, size_t bytes) const {
  const uintptr_t start = reinterpret_cast<uintptr_t>(from), end = start + bytes;
  const Run pages{(start - base_) / page_size, divide_up(end - base_, page_size)};
  for (Run run{pages.first, pages.first}; run.end < pages.end;) {
    run = written_.find_run({run.end, pages.end}, true, pages.size());
    if (run.empty()) return;
    // Bytes 5000 to 15000 touch pages 1 to 3. If only page 2 was written, just bytes 8192 to 12288
    // are zeroed.
    const uintptr_t first = greater(base_ + run.first * page_size, start);
    const uintptr_t last = lesser(base_ + run.end * page_size, end);
    std::memset(reinterpret_cast<void*>(first), 0, last - first);
  }
}

void Arena::discard(Run pages) {
  // Rounds inwards to units of 16 pages: 5 to 50 becomes 16 to 48. A short run can end up with its
  // end before its start, hence the test.
  const Run whole{round_up(pages.first, discard_unit), pages.end - pages.end % discard_unit};
  if (whole.first >= whole.end) return;
  if (madvise(address_of(whole.first), whole.size() * page_size, MADV_DONTNEED) == 0) {
    // Discarded private pages read as zero again. If the call fails, the bits must stay set.
    written_.fill(whole, false);
  }
}

// The next stretch of free pages that still hold memory, from `from` on.
Run Arena::next_spare(size_t from) const {
  for (Run free{from, from}; free.end < committed_;) {
    free = taken_.find_run({free.end, committed_}, false, committed_);
    const Run spare = written_.find_run(free, true, free.size());
    if (!spare.empty()) return spare;
  }
  return {committed_, committed_};
}

void Arena::settle() {
  size_t wanted = greater(2 * recent_demand_, small_heap / page_size);
  for (Run run{}; run.end < committed_;) {
    run = next_spare(run.end);
    // With 1024 pages wanted and spare runs of 800 and 500, the first is kept whole and the second
    // keeps 224. The lowest pages are kept because searches start there.
    const size_t kept = lesser(wanted, run.size());
    wanted -= kept;
    discard({run.first + kept, run.end});
  }
  recent_demand_ = 0;
  rewind();
}

void Arena::rewind() {
  for (size_t& rover : rovers_) rover = 0;
}

}  // namespace a68
