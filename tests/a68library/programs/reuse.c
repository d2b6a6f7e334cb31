// Blocks of a new size each round, all of them dead by the next collection. The segments that a
// sweep empties become those of the next round's size, which must find its blocks cleared.
#include "check.h"

enum { rounds = 40, round_bytes = 1 << 20 };

static char* volatile last;

NOINLINE void fill(A68_INT size) {
  for (int i = 0; i < round_bytes / size; ++i) {
    char* block = Agc_nalloc(1, size);
    CHECK(block[0] == 0 && block[size / 2] == 0 && block[size - 1] == 0);
    memset(block, 0x55, size);
    last = block;
  }
}

int main(int argc, char** argv) {
  A_GC_STARTUP(argc);
  A_prelude(argc, argv);
  Agc_param("SET POLICY", 1);
  for (A68_INT round = 0; round < rounds; ++round) {
    fill(300 + 37 * round);
    last = NULL;
    scrub_stack();
    Agc_collect_now();
  }
  return 0;
}
