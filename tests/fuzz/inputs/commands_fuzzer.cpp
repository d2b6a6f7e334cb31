// The input is what is typed to tessary and, after form feeds, a command file and two sources for
// it to install.

#include "tests/fuzz/inputs/harness.h"
#include "tests/fuzz/inputs/manager.h"

void fuzz::try_input(std::string_view input) {
  lay_out_project(input, {"commands.kvi", "file.kvi", "calc.a68", "base.a68"});
  run_manager();
}
