// The C that frames executable code: a routine's function, the main function of a program, and the
// initialiser of a DECS module. The last two also record how the module was translated.
#pragma once

#include "vantel/codegen/declarations/keep_list.h"
#include "vantel/codegen/emitter.h"

namespace vantel::codegen {

// These follow the function's head, and the body that has filled the yield `result`.
void routine_entry(Emitter& e, const Routine& routine);
void routine_return(Emitter& e, const Routine& routine, Value& result);

void main_program_head(Emitter& e, const KeepList& keep_list);
void main_program_end(Emitter& e);

void decs_initialiser_head(Emitter& e, const KeepList& keep_list);
// Also hands the driver the module's information.
void decs_initialiser_end(Emitter& e, const KeepList& keep_list);

}  // namespace vantel::codegen
