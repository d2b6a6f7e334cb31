// One run of the translator, from its command line to its exit status. It keeps no state between
// runs and never ends the process, so a program may make any number of them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "quarvel/driver/code_generator_services.h"
#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/front_end_services.h"

namespace vantel {

// The two halves, which the driver may call but not include.
struct Halves {
  std::function<void(const FrontEndServices&)> run_front_end;
  std::function<CodeGeneratorProcedures(const CodeGeneratorServices&)> make_code_generator;
};

// `arguments` begin with the program's name.
int run_translator(const std::vector<std::string>& arguments, const Halves& halves,
                   const RunStreams& console);

}  // namespace vantel
