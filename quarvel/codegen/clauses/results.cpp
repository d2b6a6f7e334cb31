/*
 * Turns what a phrase has left on the operand stack into C: statements, an assignment to the
 * yield's place, or text that the yield carries back. For the last two, evaluate_phrase writes the
 * void entries below the top as statements and evaluates the rest to one value. A void yield takes
 * the other path, where each entry is written as a statement.
 */
#include "quarvel/codegen/clauses/results.h"

#include "quarvel/codegen/operators/evaluation.h"
#include "quarvel/codegen/tracking/kept_variables.h"

namespace vantel::codegen {
namespace {

void write_as_statement(CEmitter& e, Value& value) {
  // Held statements go out even when the value itself has no text.
  write_held_statements(e, value);
  if (value.mode == void_mode && value.is<Empty>()) return;
  const KeptStatement kept(e, value);
  evaluate(e, value);
  ASSERT("evaluate no result: mode of value not void", value.mode == void_mode);
  e.levels.code(value.is_skip() ? ";" : e.cfragment(value) + ';');
}

// A value that has been reported as wrong fits anywhere.
bool fits(const CEmitter& e, const Value& value, const Value& yield) {
  return value.mode == fault_mode ||
         e.modes.deflexed_mode(value.mode) == e.modes.deflexed_mode(yield.mode);
}

}  // namespace

std::string place_of(CEmitter& e, Value& yield, std::string_view purpose) {
  if (yield.is<Empty>()) yield.form = e.declare_temporary(yield.mode, purpose);
  ASSERT("evaluate result: unknown value OF answer", yield.is<Temporary>() || yield.is<Fragment>());
  return e.cfragment(yield);
}

Value evaluate_phrase(CEmitter& e, OperandStack& stack) {
  Value last = stack.pop();
  // The stack is emptied before the loop starts, so values pushed back do not disturb the walk.
  // The top was set aside because it is the phrase's own value, even when its mode is VOID.
  for (Value& earlier : stack.pop(stack.size())) {
    if (earlier.mode == void_mode)
      write_as_statement(e, earlier);
    else
      stack.push(std::move(earlier));
  }
  stack.push(std::move(last));
  return evaluate_value_stack(e, stack);
}

void evaluate_no_result(CEmitter& e, OperandStack& stack) {
  for (Value& value : stack.pop(stack.size())) write_as_statement(e, value);
}

void evaluate_result(CEmitter& e, OperandStack& stack, Value& yield) {
  if (yield.mode == void_mode) return evaluate_no_result(e, stack);
  // The place is settled before the value is evaluated. With place t and value a + b, the text
  // written is t = a + b;
  const std::string place = place_of(e, yield);
  const Value value = evaluate_phrase(e, stack);
  ASSERT("evaluate result: value of value stack has incorrect mode", fits(e, value, yield));
  e.levels.code(value.is_skip() ? "; " : concat(place, " = ", e.cfragment(value), ';'));
}

void evaluate_simple_enquiry(CEmitter& e, OperandStack& stack, Value& yield) {
  const Value value = evaluate_phrase(e, stack);
  ASSERT("evaluate simple enquiry: value of value stack has incorrect mode", fits(e, value, yield));
  yield.form = Fragment{e.cfragment(value)};
  yield.flags |= value.flags & ValueFlag::assigned_value;
}

// A temporary of another mode is a pointer that has been dereferenced.
std::string enquiry_text(CEmitter& e, const Value& enquiry) {
  return enquiry.is_skip() ? "A_ENQ_SKIP" : e.cfragment(enquiry);
}

}  // namespace vantel::codegen
