// Loads: the values with which the trees of a phrase begin. Most write no C. But a string is static
// data, an ALIEN brings its own declaration, and whatever belongs to an enclosing routine must be
// put into the environments on the way here.
#pragma once

#include "vantel/codegen/emitter.h"

namespace vantel::codegen {

// Thrown once a BIOP has been reported that was applied as a value. Such a load has no mode, so
// nothing can be made of the unit around it.
struct UntranslatableLoad {};

VALUE load_value(Emitter& e, const LoadNse& load);
VALUE load_value(Emitter& e, const LoadBool& load);
VALUE load_value(Emitter& e, const LoadChar& load);
VALUE load_value(Emitter& e, const LoadNumber& load);
VALUE load_value(Emitter& e, const LoadString& load);
VALUE load_value(Emitter& e, const LoadDeclared& load);
VALUE load_value(Emitter& e, const LoadLabel& load);
VALUE load_value(Emitter& e, const LoadAlien& load);

}  // namespace vantel::codegen
