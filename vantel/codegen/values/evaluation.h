// Evaluation reduces a tree to a value that has C text, writing on the way whatever statements the
// operations need. Each operation is a handler's business; what is settled here is which operands
// are evaluated before the handler is called.
#pragma once

#include "vantel/codegen/emitter.h"
#include "vantel/codegen/values/operand_stack.h"

namespace vantel::codegen {

// In place. A value that is no tree stays much as it is.
void evaluate(Emitter& e, VALUE& value);

// Empties the stack, and gives the value that was on top. Any others draw a warning.
VALUE evaluate_value_stack(Emitter& e, OperandStack& stack);

}  // namespace vantel::codegen
