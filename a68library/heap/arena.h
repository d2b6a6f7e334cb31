// The heap's address space. It is reserved in one piece, so that one comparison tells whether a
// word could point into the heap, and one look in a table finds its segment.
#pragma once

#include <cstddef>
#include <cstdint>

#include "a68library/heap/bitmap.h"

namespace a68 {

struct segctl;

class Arena {
 public:
  static constexpr size_t page_size = 4096;

  // What marking needs, as a value that it can keep in registers.
  struct Map {
    uintptr_t base;
    size_t bytes;  // No segment has ever reached further.
    segctl** owners;

    segctl* segment_at(uintptr_t address) const {
      const size_t offset = address - base;
      return offset < bytes ? owners[offset / page_size] : nullptr;
    }
  };

  struct Grant {
    segctl* segment;  // Nil when there is no room.
    bool fresh;       // Its pages are the arena's, which knows which of them are still zero.
  };

  Map map() const { return {base_, committed_ * page_size, owners_}; }

  Grant take(size_t pages);
  void give_back(const segctl* segment, size_t pages);

  // Zeroes those bytes that lie in pages which were written before their segment took them, and
  // leaves alone those that are still as the system gave them. For a segment none of whose cells
  // has been used yet.
  void clear_written(char* from, size_t bytes) const;

  // Lets the searches find again the pages given back since they passed.
  void rewind();

  // After a sweep: starts searching from the bottom again, and returns to the system the free pages
  // beyond what the program is likely to want before the next one.
  void settle();

 private:
  static constexpr size_t length_classes = 32;

  bool reserve();
  bool commit(size_t pages);
  Run find_free(size_t pages);
  Run next_spare(size_t from) const;
  void assign(Run pages, segctl* owner);
  void discard(Run pages);
  void* address_of(size_t page) const { return reinterpret_cast<void*>(base_ + page * page_size); }

  uintptr_t base_ = 0;
  size_t reserved_ = 0;   // In pages, like the other counts.
  size_t committed_ = 0;  // The accessible part of those.
  size_t recent_demand_ = 0;
  segctl** owners_ = nullptr;
  Bitmap taken_{};
  // Written since the system gave them: among the free pages, those that still hold memory and old
  // contents; among the taken ones, those that were so when their segment took them.
  Bitmap written_{};

  // For each power of two, where the search for that many pages goes on. No search passes a gap
  // twice between sweeps.
  size_t rovers_[length_classes]{};
};

}  // namespace a68
