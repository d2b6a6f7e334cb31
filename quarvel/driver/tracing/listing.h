// The listing of imperatives, as the option -stream shows them on their way to the code generator.
#pragma once

#include <string>

#include "quarvel/driver/records/imperative.h"

namespace vantel {

struct CodeGeneratorProcedures;

// One line, without its end. The generator supplies the texts of modes and the C names.
std::string print_imperative(const ReadImperative& imperative,
                             const CodeGeneratorProcedures& generator);

}  // namespace vantel
