// A program that never collects of its own accord lives at the heap's limit for as long as it
// likes, and the room that one size of cell gives up serves the others.
#include "check.h"

enum { limit = 2000000, kept_count = 100 };

static char* kept[kept_count];

int main(int argc, char** argv) {
  A_GC_STARTUP(argc);
  A_prelude(argc, argv);
  Agc_param("SET MAX HEAP SIZE", limit);
  Agc_param("SET POLICY", 1);
  Agc_param("SET MIN SEGMENT SIZE", 0);
  char *lowest = Agc_1alloc(4), *highest = lowest;
  for (A68_INT size = 200; size < 12000; size += size / 2) {
    for (int i = 0; i < 15 * limit / size; ++i) {
      char** place = &kept[i % kept_count];
      if (i >= kept_count) CHECK((*place)[size - 1] == (char)(i - kept_count));
      *place = Agc_nalloc(1, size);
      CHECK((*place)[0] == 0 && (*place)[size - 1] == 0);
      (*place)[0] = (*place)[size - 1] = (char)i;
      if (*place < lowest) lowest = *place;
      if (*place > highest) highest = *place;
    }
  }
  CHECK(highest - lowest < 2 * limit);
  return 0;
}
