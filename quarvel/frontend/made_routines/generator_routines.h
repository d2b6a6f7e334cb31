// Generator routines. An object with actual bounds is made by a routine of mode PROC (BOOL) m that
// the front end writes: it evaluates the bounds, which wait on the next stream, allocates the
// object, locally if its parameter is TRUE, and calls the generators of its components.
#pragma once

#include <vector>

#include "quarvel/frontend/state/compilation.h"

namespace vantel::frontend {

// The shape of a row or VECTOR with actual bounds.
Shape row_shape(Compilation& c, Mode mode, Shape innermost_element);

// The shape of a STRUCT, given that of every field, or of an ISTRUCT, given that of its element.
Shape structure_shape(Compilation& c, Mode mode, std::vector<Shape> components);

// The shape of an indication where an object of it is to be generated. Outside the declarers of its
// own MODE declaration, that declaration must be complete.
Shape generating_shape(Compilation& c, const BoldWord& indication, bool in_mode_declaration);

// Puts the routine of a shape, unless it needs none or has one. With `as_value` it is also loaded.
void generate_generator_routine(Compilation& c, const Shape& shape, bool as_value);

// Loads the routine of a shape that has one.
void load_generator(Compilation& c, const Shape& shape);

// Calls the routine that has just been loaded. The result is an object, not yet a name.
void call_generator(Compilation& c, Mode mode, Storage storage);

// Puts the routines of the indications of one MODE declaration. Each is assigned to a variable, so
// that they can call one another whatever their order.
void generate_mode_declaration(Compilation& c, const std::vector<Shape*>& indications);

}  // namespace vantel::frontend
