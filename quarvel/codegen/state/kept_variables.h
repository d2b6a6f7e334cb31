// The records of the variables of the program that loops keep in locals of their own: the loops
// that may keep them, and every load of a variable that one may keep. They need no emitter; the
// procedures over them, and the idea, are in tracking/kept_variables.h.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace vantel::codegen {

struct KeptCopy {
  std::size_t serial = 0;  // The variable's declaration.
  std::string local;       // Its copy, once the loop is known to keep it.
};

struct KeepingLoop {
  int number = 0;  // The held loop's (see proven_loops.h).
  int level = 0;
  bool spoilt = false;  // It keeps nothing.
  std::vector<KeptCopy> copies;
};

// A variable that a loop may keep, and how many of its loads there are and how many of them only
// read it or assign to it: its name is taken by any other.
struct KeepableVariable {
  std::string variable;  // Its C name.
  std::string c_type;
  std::string decision;  // The constant, once a loop keeps it.
  std::size_t uses = 0, harmless = 0;
};

// A declaration number may be given to another identifier once its range has ended, so each
// variable is known by the serial number of its declaration, and each load by its number.
struct KeptVariables {
  std::vector<KeepingLoop> loops;  // Open, the innermost last.
  std::map<std::size_t, KeepableVariable> variables;
  std::vector<std::size_t> variable_of_use{0};
  std::vector<bool> harmless{false};
  bool in_statement = false;  // A statement is written between the marks that put back and take.
};

}  // namespace vantel::codegen
