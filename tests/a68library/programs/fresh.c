// A block that reaches past the pages of a dead one is cleared where that one lay, and nowhere
// else: what lies beyond is as the system gave it, and is not even brought into memory.
#include <stdint.h>
#include <sys/mman.h>

#include "check.h"

enum {
  page = 4096,
  huge_page = 2 << 20,  // A write may bring in all of one.
  old_bytes = 8 << 20,
  new_bytes = 24 << 20
};

// Answers the block's first page, which the collector cannot take for its address.
NOINLINE uintptr_t leave_dead_block(void) {
  char* block = Agc_nalloc(4, old_bytes / 4);
  memset(block, 0x55, old_bytes);
  return (uintptr_t)block / page;
}

static size_t resident_pages(uintptr_t from, uintptr_t end) {
  static unsigned char in_memory[new_bytes / page];
  CHECK(mincore((void*)from, end - from, in_memory) == 0);
  size_t count = 0;
  for (size_t i = 0; i < (end - from) / page; ++i) count += in_memory[i] & 1;
  return count;
}

int main(int argc, char** argv) {
  A_GC_STARTUP(argc);
  A_prelude(argc, argv);
  const uintptr_t old_page = leave_dead_block();
  scrub_stack();
  Agc_collect_now();

  char* block = Agc_nalloc(4, new_bytes / 4);
  CHECK((uintptr_t)block / page == old_page);
  const uintptr_t untouched = ((uintptr_t)block + old_bytes + huge_page) & -(uintptr_t)huge_page;
  const uintptr_t end = ((uintptr_t)block + new_bytes) & -(uintptr_t)page;
  CHECK(resident_pages(untouched, end) == 0);
  for (size_t i = 0; i < new_bytes; ++i) CHECK(block[i] == 0);
  return 0;
}
