/*
 * Defines the heap's one record and its caches, and turns a full heap or a broken internal rule
 * into a fault.
 */
#include "a68library/heap/state.h"

#include <cstdio>
#include <cstring>

Agc_cache Agc_caches[2][Agc_cached_sizes];
Agc_cache Agc_large_caches[a68::large_cache_count];

namespace a68 {

// Constant initialisation makes it usable before any dynamic initialiser runs.
constinit Heap heap;

void empty_caches() {
  std::memset(Agc_caches, 0, sizeof Agc_caches);
  std::memset(Agc_large_caches, 0, sizeof Agc_large_caches);
}

void heap_full() { A_ERROR("Garbage collector:HEAP full"); }

void internal_error(const char* routine, const char* failure) {
  constexpr size_t longest_text = 160;  // Of the routines' names and failures, with room to spare.
  char text[longest_text];
  // A longer message is cut short, still null-terminated.
  std::snprintf(text, sizeof text, "Garbage collector:internal error in %s -- %s", routine,
                failure);
  A_ERROR(text);
}

}  // namespace a68
