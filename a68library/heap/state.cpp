#include "a68library/heap/state.h"

#include <cstdio>

Agc_cache Agc_caches[2][Agc_cached_sizes];

namespace a68 {

constinit Heap heap;

void empty_caches() {
  for (auto& caches : Agc_caches) {
    for (Agc_cache& cache : caches) {
      cache.limit = 0;
      cache.next = 0;
    }
  }
}

void heap_full() { A_ERROR("Garbage collector:HEAP full"); }

void internal_error(const char* routine, const char* failure) {
  char text[160];
  std::snprintf(text, sizeof text, "Garbage collector:internal error in %s -- %s", routine,
                failure);
  A_ERROR(text);
}

}  // namespace a68
