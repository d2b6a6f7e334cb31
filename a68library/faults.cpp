#include "a68library/Asupport/faults.h"

#include <cstdio>
#include <cstdlib>

void A_ERROR(const char* text) {
  // What the program has printed comes first, and abort would lose it.
  std::fflush(stdout);
  std::fprintf(stderr, "Run time fault (aborting):\n%s\n", text);
  std::abort();
}

void A_subscript_fault() { A_ERROR("Subscript out of bounds"); }
