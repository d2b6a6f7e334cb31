// One run of the translator, from its command line to its exit status. It keeps no state between
// runs and never ends the process, so a program may make any number of them.
#pragma once

#include <string>
#include <vector>

#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/halves.h"

namespace vantel {

// `arguments` begin with the program's name.
int run_translator(const std::vector<std::string>& arguments, const Halves& halves,
                   const RunStreams& console);

}  // namespace vantel
