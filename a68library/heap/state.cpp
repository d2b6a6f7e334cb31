#include "a68library/heap/state.h"

#include <cstdio>
#include <cstring>

Agc_cache Agc_caches[2][Agc_cached_sizes];

namespace a68 {

constinit Heap heap;
constinit Agc_cache large_caches[class_of(largest_cached_block) + 1];

void empty_caches() {
  std::memset(Agc_caches, 0, sizeof Agc_caches);
  std::memset(large_caches, 0, sizeof large_caches);
}

void heap_full() { A_ERROR("Garbage collector:HEAP full"); }

void internal_error(const char* routine, const char* failure) {
  constexpr size_t longest_text = 160;  // Of the routines' names and failures, with room to spare.
  char text[longest_text];
  std::snprintf(text, sizeof text, "Garbage collector:internal error in %s -- %s", routine,
                failure);
  A_ERROR(text);
}

}  // namespace a68
