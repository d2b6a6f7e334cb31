// A random program, with the output that the language demands of it.
//
// It is written one outermost phrase at a time. Each is run at once on the state that the earlier
// ones have left, and kept only if it has one right answer. After it the program prints whatever it
// has changed and ends the line, so the first wrong line of output points at the phrase at fault.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oracle {

inline constexpr char main_module[] = "random";

struct Module {
  std::string name;
  std::string text;
};

struct Program {
  std::vector<Module> modules;  // Each after those that it uses.
  std::string output;
  // If it is not empty, the main module must be refused with just these messages, each on a line
  // with its place, and nothing is run.
  std::string diagnostics;
  // Otherwise the warnings that translating the main module must give, in the same form.
  std::string warnings;
  bool long_sizes = false;  // Its modules are translated with -long.
  // It ends with "Subscript out of bounds" after its output, and aborts.
  bool faults = false;
};

Program random_program(std::uint64_t seed);

}  // namespace oracle
