// The declarations of the user modes' C types, in an order that C accepts however the modes refer
// to one another: a part before the whole that holds it, and a bare tag wherever that is enough.
#pragma once

#include "quarvel/codegen/modes/c_types.h"
#include "quarvel/driver/code_generator_services.h"

namespace vantel::codegen {

void write_c_typedefs(const ModeInfoTable& modes, CTypes& types,
                      const CodeGeneratorServices& driver);

}  // namespace vantel::codegen
