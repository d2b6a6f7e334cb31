// A directory in which modules are translated and built as the manual says, with one seed file so
// that their C names never clash.
#pragma once

#include <cstddef>
#include <string>

#include "tests/support/sandbox.h"

namespace test {

class Workbench : public Sandbox {
 public:
  Workbench() { write("seed", "AAAAAAA"); }

  Outcome quarvel(const std::string& arguments) const {
    return run("A68_NAMESEED=seed quarvel " + arguments);
  }

  // Translates the sample module printing, and a program p whose body, between BEGIN and END,
  // uses it, into p.c; answers the first translation that fails, else p's.
  Outcome translate_with_printing(const std::string& body) const {
    write("printing.a68", read_file(source_dir() / "tests/programs/samples/printing.a68"));
    write("p.a68", "PROGRAM p CONTEXT VOID USE printing\nBEGIN\n" + body + "\nEND\nFINISH\n");
    if (Outcome printing = quarvel("printing.a68"); printing.status != 0) return printing;
    return quarvel("p.a68");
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

// How many times the word stands in the text, counting overlaps.
inline std::size_t occurrences(const std::string& text, const std::string& word) {
  std::size_t found = 0;
  for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++found;
  return found;
}

}  // namespace test
