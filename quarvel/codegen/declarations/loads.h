// Loads: the values with which the trees of a phrase begin. Most write no C. But a string is static
// data, an ALIEN brings its own declaration, and whatever belongs to an enclosing routine must be
// put into the environments on the way here.
#pragma once

#include "quarvel/codegen/emitter.h"

namespace vantel::codegen {

// Thrown once a BIOP has been reported that was applied as a value. Such a load has no mode, so
// nothing can be made of the unit around it.
struct UntranslatableLoad {};

Value load_value(CEmitter& e, const LoadSpecial& load);
Value load_value(CEmitter& e, const LoadBool& load);
Value load_value(CEmitter& e, const LoadChar& load);
Value load_value(CEmitter& e, const LoadNumber& load);
Value load_value(CEmitter& e, const LoadString& load);
Value load_value(CEmitter& e, const LoadDeclared& load);
Value load_value(CEmitter& e, const LoadLabel& load);
Value load_value(CEmitter& e, const LoadAlien& load);

}  // namespace vantel::codegen
