// Evaluation reduces a tree to a value that has C text, writing on the way whatever statements the
// operations need. Each operation is a handler's business; what is settled here is which operands
// are evaluated before the handler is called.
#pragma once

#include <string_view>

#include "quarvel/codegen/emitter.h"
#include "quarvel/codegen/values/operand_stack.h"

namespace vantel::codegen {

// In place. A value that is no tree stays much as it is.
void evaluate(CEmitter& e, Value& value);

// Whether working the value out may call a procedure, assign or run statements, which C does not
// keep in order with the rest of an expression. Once it is evaluated, its flags say so.
bool may_have_effects(const Value& value);
inline bool has_effects(const Value& value) {
  return value.flags.has(ValueFlag::side_effects | ValueFlag::assignment);
}

// A part of a unit whose statements are written as it is read, such as an enclosed clause, keeps
// them back from where it begins until it is made a held clause, so that they run in its turn.
void hold_statements(CEmitter& e);
// `value` is what the part leaves: the place of its value, or Empty.
Value held_clause(CEmitter& e, Value value);
// Writes the statements that a held clause has kept back, and leaves the place of its value. Any
// other value is left as it is.
void write_held_statements(CEmitter& e, Value& value);

// Evaluates `value` into a temporary that holds exactly it, and that nothing else will change.
void evaluate_into_temporary(CEmitter& e, Value& value, std::string_view purpose);

// Empties the stack, and gives the value that was on top. Any others draw a warning.
Value evaluate_value_stack(CEmitter& e, OperandStack& stack);

}  // namespace vantel::codegen
