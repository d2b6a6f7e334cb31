// The C that frames executable code: a routine's function, the main function of a program, and the
// initialiser of a DECS module. The last two also record how the module was translated.
#pragma once

#include "quarvel/codegen/declarations/kept_links.h"
#include "quarvel/codegen/emitter.h"

namespace vantel::codegen {

// These follow the function's head, and the body that has filled the yield `result`.
void routine_entry(CEmitter& e, const Routine& routine);
void routine_return(CEmitter& e, const Routine& routine, Value& result);

void main_program_head(CEmitter& e, const KeptLinks& keep_list);
void main_program_end(CEmitter& e);

void decs_initialiser_head(CEmitter& e, const KeptLinks& keep_list);
// Also hands the driver the module's information.
void decs_initialiser_end(CEmitter& e, const KeptLinks& keep_list);

}  // namespace vantel::codegen
