// quarvel: translates one ALGOL 68 module to C.

#include <string_view>

#include "osif/files.h"
#include "osif/process.h"
#include "osif/startup.h"
#include "quarvel/codegen/code_generator.h"
#include "quarvel/driver/translator.h"
#include "quarvel/frontend/front_end.h"

namespace {

// What the option -version lists, each component after those it uses.
void register_components() {
  // clang-format off
  osif::register_components({
      // The driver.
      "vantel_version", "message", "moduletracer", "incinstallation", "incid", "incimperatives",
      "incmode", "incoperfn", "incenviron", "incvalue", "environment", "coutput",
      "uniquenameserver", "liblookup", "modules", "mnemonics", "tracer",
      // The front end.
      "lookup", "brixcompiler",
      // The code generator.
      "centities", "idtable", "environ", "modes", "unionaids", "denotations", "values", "oper",
      "evalbase", "biops", "adicops", "operators", "evaluator", "identifiers", "loads", "loops",
      "clauses", "entryandreturn", "initialiser", "compiler",
      "quarvel"});
  // clang-format on
}

auto writer_to(const osif::OsFile& file) {
  return [&file](std::string_view text) { osif::write_buf(file, text, osif::ignore_msg); };
}

}  // namespace

int main(int argc, char** argv) {
  osif::start_program(argc, argv);
  register_components();
  return vantel::run_translator(
      osif::get_args(), {vantel::frontend::run_front_end, vantel::codegen::make_code_generator},
      {.out = writer_to(osif::stdout_file), .err = writer_to(osif::stderr_file)});
}
