// The records of the string variables that may grow in place: each by the declaration, with its
// loads and those of them that are harmless. They need no emitter; the procedures over them, and
// the idea, are in tracking/growing.h.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantel::codegen {

struct GrowingString {
  int level = 0;
  std::unordered_set<int> uses;
  std::unordered_set<int> harmless;
  std::string growth;    // The C variable that records its block, once a +:= needs one.
  std::string decision;  // The constant that tells whether it grows in place.
};

// A declaration number may be given to another identifier once its range has ended, so each
// variable is known by the serial number of its declaration.
struct GrowingStrings {
  std::map<std::size_t, GrowingString> variables;
  std::vector<std::size_t> variable_of_use{0};  // By the number of the load.
};

}  // namespace vantel::codegen
