// What the C of each standard operator can be applied to. The front end chooses only operators that
// fit, but a BIOP may give the number of one to operands and a result of any modes. It is accepted
// wherever that C means something: the "+" of integers will also add BITS, or move a name along.
#pragma once

#include "quarvel/codegen/operators/node.h"

namespace vantel::codegen {

bool fits_signature(const CEmitter& e, const Node& node, MonadicOp op);
bool fits_signature(const CEmitter& e, const Node& node, DyadicOp op);

}  // namespace vantel::codegen
