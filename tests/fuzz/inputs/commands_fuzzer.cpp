// The input is what is typed to tessary and, after form feeds, a command file and two sources for
// it to install.

#include "osif/text.h"
#include "ostools/basics/hidden_words.h"
#include "tests/fuzz/inputs/confinement.h"
#include "tests/fuzz/inputs/harness.h"
#include "tests/fuzz/inputs/manager.h"

void fuzz::try_input(std::string_view input) {
  lay_out_project(input, {"commands.kvi", "file.kvi", "calc.a68", "base.a68"});

  // The private commands can be asked for hours of work. Any other input has to end by itself.
  interrupt_long_commands(holds(osif::upper_case(input), ostools::private_word()));
  run_manager();
  interrupt_long_commands(false);
}
