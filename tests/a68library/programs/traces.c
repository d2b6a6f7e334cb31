// One collection, which finds one object alive and one block dead.
#include "check.h"

static void* volatile kept;

NOINLINE void allocate(void) {
  kept = Agc_nalloc(600, 3);
  kept = Agc_1alloc(39);
}

int main(int argc, char** argv) {
  A_GC_STARTUP(argc);
  A_prelude(argc, argv);
  Agc_collect_now();  // Does nothing to an empty heap.
  allocate();
  scrub_stack();
  Agc_collect_now();
  return 0;
}
