// The input is a database file and, after form feeds, a detached file and an initialise file. The
// project is listed, built and saved.

#include "tests/fuzz/inputs/harness.h"
#include "tests/fuzz/inputs/manager.h"

void fuzz::try_input(std::string_view input) {
  lay_out_project(input, {"modules.kvd", "modules.aux", "kit.kvd"});
  write_file("commands.kvi",
             "SETQUERY off\nSHOWMODULE\nSHOWSYMBOL\nSHOWENVIRON\nSHOWVERSION\nANALYSELEVELS\n"
             "ANALYSEUSAGE\nSPECCHANGE base\nREBUILD calc\nSHOWPENDING\nGO\nDEFINE x y\nEXIT\n");
  run_manager();
}
