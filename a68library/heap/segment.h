// A segment is a stretch of pages that holds cells of one kind: this header, two bitmaps with a bit
// for each cell, and the cells.
//
// A free run is a stretch of clear bits, so the heap never touches a cell between its death and its
// next allocation. Runs are handed out in address order and without changing a bit: a cell is in
// use if it survived the last collection or lies below the cursor.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "a68library/heap/bitmap.h"
#include "a68library/heap/size_classes.h"

namespace a68 {

struct segctl;

// Bit k stands for the kth cell from `base`.
struct FreeCells {
  segctl* segment;
  char* base;
  Bitmap::Word bits;
};

struct segctl {
  // What marking reads comes first.
  char* start;
  size_t bytes;  // Of all the cells.
  size_t elsize;
  uint64_t reciprocal;  // Of elsize, as a fraction of 2**64.
  CellKind kind;

  size_t cells;
  size_t cursor;
  size_t pages;
  bool fresh;  // No cell has been used yet: the arena knows which of its pages are still zero.
  segctl* next;
  segctl* next_open;  // In the list of those of its kind that may have a free run.

  // The room before the first of so many cells.
  static constexpr size_t header_size(size_t cells) {
    return round_up(sizeof(segctl) + 2 * Bitmap::words_for(cells) * sizeof(Bitmap::Word),
                    Agc_block_grain);
  }

  // The cells in use that the marking under way has not reached.
  Bitmap unmarked() { return {reinterpret_cast<Bitmap::Word*>(this + 1)}; }
  Bitmap survivors() { return {unmarked().words + bitmap_words()}; }
  size_t bitmap_words() const { return Bitmap::words_for(cells); }

  char* cell(size_t index) const { return start + index * elsize; }
  char* end() const { return start + bytes; }

  // offset / elsize, which this gives exactly while both are below 2**32.
  size_t index_at(size_t offset) const {
    return static_cast<size_t>(__extension__ static_cast<unsigned __int128>(offset) * reciprocal >>
                               64);
  }

  // The next free cell, or all the free runs that share its word of the bitmap.
  FreeCells take_free(bool just_one) {
    while (cursor < cells) {
      const size_t first = cursor;
      cursor = lesser(round_up(first + 1, Bitmap::word_bits), cells);
      const Bitmap::Word free =
          survivors().matches_from(first, false) & Bitmap::low_bits(cursor - first);
      if (!free) continue;
      if (!just_one) return {this, cell(first), free};
      cursor = first + std::countr_zero(free) + 1;
      return {this, cell(cursor - 1), 1};
    }
    return {};
  }
};

// Adds a segment to the heap, unless that is over its limit or the system has no more memory.
bool grab_segment(CellKind kind, size_t min_cells);
void grab_or_fail(CellKind kind, size_t min_cells);

// Takes an empty segment out of the heap. The caller unlinks it. It is released at the next sweep
// if no new segment has been made from it by then.
void keep_segment(segctl& segment);
void release_kept_segments();

// Writes a trace line that describes a segment.
void trace_segment(const char* heading, const segctl& segment);

}  // namespace a68
