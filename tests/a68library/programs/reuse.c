// Blocks of a new size each round, all of them dead by the next collection. The segments that a
// sweep empties become those of the next round's size, which must find its blocks cleared. Blocks
// that need not be cleared come from caches, and each must be a block of its own.
#include "check.h"

enum { rounds = 40, round_bytes = 1 << 20, kept_count = 64 };

static char* volatile last;
static char* kept[kept_count];
static A68_INT kept_size[kept_count];

NOINLINE void fill(A68_INT size) {
  for (int i = 0; i < round_bytes / size; ++i) {
    char* block = Agc_nalloc(1, size);
    CHECK(block[0] == 0 && block[size / 2] == 0 && block[size - 1] == 0);
    memset(block, 0x55, size);
    last = block;
  }
}

// A large block of a new size lies partly where the last one did, and partly on pages that no block
// has used: it must be cleared over the first, whichever pages and parts of pages they are.
NOINLINE void fill_large(A68_INT round) {
  const A68_INT size = 64 * 1024 + round * 99 * 1024 + round % 3 * 1000;
  char* block = Agc_nalloc(1, size);
  for (A68_INT k = 0; k < size; ++k) CHECK(block[k] == 0);
  memset(block, 0x55, size);
  last = block;
}

// Each kept block is filled with the number of its place, and checked when it is replaced.
NOINLINE void fill_uncleared(A68_INT round) {
  for (int i = 0; i < 4000; ++i) {
    const int place = (i * 7 + round) % kept_count;
    if (kept[place]) {
      for (A68_INT k = 0; k < kept_size[place]; ++k) CHECK(kept[place][k] == (char)place);
    }
    kept_size[place] = 200 + (i * 37 + round * 101) % 4000;
    kept[place] = Agc_nalloc_as(1, kept_size[place], A68_FALSE, A68_FALSE);
    memset(kept[place], place, kept_size[place]);
  }
}

int main(int argc, char** argv) {
  A_GC_STARTUP(argc);
  A_prelude(argc, argv);
  Agc_param("SET POLICY", 1);
  for (A68_INT round = 0; round < rounds; ++round) {
    fill(300 + 37 * round);
    fill_uncleared(round);
    fill_large(round);
    last = NULL;
    scrub_stack();
    Agc_collect_now();
  }
  return 0;
}
