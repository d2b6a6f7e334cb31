// The two halves of the translator, as the driver is given them: it may call them but not include
// them.
#pragma once

#include <functional>

#include "quarvel/driver/code_generator_services.h"
#include "quarvel/driver/front_end_services.h"

namespace vantel {

struct Halves {
  std::function<void(const FrontEndServices&)> run_front_end;
  std::function<CodeGeneratorProcedures(const CodeGeneratorServices&)> make_code_generator;
};

}  // namespace vantel
