// The code generator: turns the imperatives of one module into C text.
//
//   clauses/        the descent over the imperatives, and the C of clauses, loops and functions
//   declarations/   what identifiers, routines and labels are in C, and how they are reached
//   values/         values as trees that wait to be evaluated
//   operators/      the C of each operation in those trees
//   modes/          the C types
#pragma once

#include "quarvel/driver/code_generator_services.h"

namespace vantel::codegen {

CodeGeneratorProcedures make_code_generator(const CodeGeneratorServices& driver);

}  // namespace vantel::codegen
