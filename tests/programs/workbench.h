// A directory in which modules are translated and built as the manual says, with one seed file so
// that their C names never clash.
#pragma once

#include <string>

#include "tests/support/sandbox.h"

namespace test {

class Workbench : public Sandbox {
 public:
  Workbench() { write("seed", "AAAAAAA"); }

  Outcome quarvel(const std::string& arguments) const {
    return run("A68_NAMESEED=seed quarvel " + arguments);
  }

  // Builds every C file here into ./program, with the kit's flags and the run-time in `runtime`.
  // What newer C compilers refuse counts as an error.
  Outcome compile(const std::string& compiler, bool with_osif = false,
                  const std::string& runtime = "$KIT/lib") const {
    return run(compiler + ' ' + kit_c_flags() + " -Werror=implicit-function-declaration" +
               " -Werror=incompatible-pointer-types -Werror=int-conversion" +
               " -I$KIT/include/vantel -o program *.c" + (with_osif ? " $KIT/lib/libosif.a" : "") +
               ' ' + runtime + "/liba68.a -lm" + (with_osif ? " -lstdc++" : ""));
  }

  // A program that has not ended by the time limit is taken to loop for ever.
  Outcome run_program(const std::string& environment = {},
                      const std::string& arguments = {}) const {
    return run("ulimit -t 200; " + environment + " exec ./program " + arguments);
  }
};

}  // namespace test
