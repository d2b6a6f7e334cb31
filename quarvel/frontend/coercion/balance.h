// Balancing: finds the one mode that every alternative of a clause can be coerced to, where its
// position does not say.
#pragma once

#include "quarvel/frontend/coercion/value_node.h"

namespace vantel::frontend {

// No mode if the two do not balance.
Mode balance_pair(Compilation& c, Mode a, Mode b);

// An alternative that balances with no other is passed over here, and reported when it is coerced.
Mode balanced_mode(Compilation& c, const UnitValue& value);

}  // namespace vantel::frontend
