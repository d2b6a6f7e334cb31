// Coercions of a value whose mode is known. The same search decides whether a coercion exists and,
// when it is given the value, puts its steps in the order in which they are carried out.
#pragma once

#include "quarvel/frontend/coercion/value_node.h"

namespace vantel::frontend {

// Each strength admits what the weaker ones do, and adds what it is named after.
enum class Strength {
  identity = 1,
  unwrapping,  // Dereferencing and deproceduring.
  to_vector,   // From an ISTRUCT; also to XTYPE.
  to_row,      // From an ISTRUCT or a VECTOR.
  straightening,
  firm,  // Uniting. This strength alone does not admit straightening.
  uniting,
  widening,
  rowing,
  strong,  // Voiding, jumps, SKIP, NIL, the vacuum and YTYPE.
};

bool can_coerce(Compilation& c, Mode from, Mode to, Strength strength);

// Coerces a value without parts strongly, or reports that this cannot be done.
void coerce(Compilation& c, UnitValue& value, Mode to);

void dereference(Compilation& c, UnitValue& value);

// The position of a mode among the members of a union, from 1; 0 if it is not one of them.
int member_number(const ModeBuilder& modes, Mode member, Mode united);

// The element of so many ISTRUCTs, one inside another; no mode if there are fewer.
Mode nested_element(const ModeBuilder& modes, Mode mode, int depth);

// The components of a straightened value are coerced without being unwrapped.
bool can_coerce_component(Compilation& c, Mode from, Mode to, Strength strength);
void coerce_component(Compilation& c, UnitValue& value, Mode to);

}  // namespace vantel::frontend
