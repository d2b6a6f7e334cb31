#include "quarvel/codegen/operators/evaluation.h"

#include <vector>

#include "quarvel/codegen/operators/handlers.h"
#include "quarvel/codegen/tracking/growing.h"
#include "quarvel/codegen/tracking/kept_variables.h"
#include "quarvel/codegen/tracking/proven_loops.h"
#include "quarvel/codegen/values/value_trace.h"

namespace vantel::codegen {
namespace {

// A longer expression is worked out into a temporary. This keeps the copying of texts linear in the
// length of a formula, and the nesting of brackets within what C compilers accept.
constexpr std::size_t max_expression_length = 512;

constexpr int max_evaluator_depth = 1000;

// Which operands a handler finds evaluated.
enum class Operands {
  none,
  first,  // The handler sees to any others.
  last,
  only,
  both,
  destination_and_source,
};

bool is_assignment(const OperatorTree& tree) {
  if (tree.op != TreeOp::dyadic) return tree.op == TreeOp::assign;
  return is_assigning(tree.operator_number().dyadic());
}

// The lower bound of a vector is 1, whatever the vector, which is worked out only for its effects.
bool is_lower_bound(const OperatorTree& tree) {
  return tree.op == TreeOp::monadic && !tree.operator_number().is_biop() &&
         tree.operator_number().monadic() == MonadicOp::lwb;
}

Operands operands_of(const OperatorTree& tree) {
  if (is_assignment(tree)) return Operands::destination_and_source;
  if (is_lower_bound(tree)) return Operands::none;
  switch (tree.op) {
    case TreeOp::static_generator:
    case TreeOp::voiding:
    case TreeOp::trim:
    case TreeOp::bounds:
    case TreeOp::format: return Operands::none;
    case TreeOp::select:
    case TreeOp::deref:
    case TreeOp::simple_index:
    case TreeOp::trim_index: return Operands::first;
    case TreeOp::call:
    case TreeOp::dynamic_generator: return Operands::last;
    case TreeOp::dyadic:
    case TreeOp::straighten:
    case TreeOp::straight_index: return Operands::both;
    case TreeOp::generator_of_value:
    case TreeOp::pack_arguments:
    case TreeOp::copy_to_flex:
    case TreeOp::monadic:
    case TreeOp::hold_for_straightening:
    case TreeOp::assign:
    case TreeOp::default_bound:
    case TreeOp::nil_to_mode:
    case TreeOp::jump_to_procedure:
    case TreeOp::jump_to_mode:
    case TreeOp::real_to_compl:
    case TreeOp::int_to_real:
    case TreeOp::int_to_bits:
    case TreeOp::add_dimension:
    case TreeOp::vector_to_row:
    case TreeOp::istruct_to_vector:
    case TreeOp::scalar_to_istruct:
    case TreeOp::unite:
    case TreeOp::unite_union:
    case TreeOp::istruct_to_row:
    case TreeOp::skip_to_mode:
    case TreeOp::scalar_to_vector:
    case TreeOp::scalar_to_row:
    case TreeOp::deunite:
    case TreeOp::bits_to_row_bool:
    case TreeOp::vacuum:
    case TreeOp::ytype_to_mode:
    case TreeOp::mode_to_xtype: return Operands::only;
  }
  return Operands::only;
}

// The operand that is evaluated before anything else is done for the value, if there is one.
Value* leading_operand(Value& value) {
  auto* tree = std::get_if<OperatorTree>(&value.form);
  if (!tree || operands_of(*tree) == Operands::none) return nullptr;
  Value& operand =
      operands_of(*tree) == Operands::last ? tree->operands.back() : tree->operands.front();
  if (tree->op == TreeOp::deref && operand.is<OperatorTree>() &&
      is_assignment(*operand.as<OperatorTree>()))
    operand.flags |= ValueFlag::as_expression;
  return &operand;
}

void trace_operand(CEmitter& e, std::string_view heading, const Value& operand) {
  if (e.driver.options.trace_level("evalbase") != 0)
    e.driver.console.put_line(concat(heading, print_value(e, operand)));
}

// C does not order an assignment after one within its source, as in x = (x += 1) * 3.
void evaluate_source(CEmitter& e, Value& source) {
  const int earlier = e.embedded_assignments;
  evaluate(e, source);
  if (e.embedded_assignments != earlier) e.make_temporary(source, "source that assigns");
}

// C leaves open which operand of one expression goes first, so where either has an effect the
// left one is worked out before the right one is begun.
void evaluate_right_operand(CEmitter& e, Value& left, Value& right) {
  if (may_have_effects(right)) e.hold(left, "left operand");
  evaluate(e, right);
  if (has_effects(left) && !e.is_fixed(right)) e.hold(left, "left operand");
}

void evaluate_remaining_operands(CEmitter& e, OperatorTree& tree) {
  const Operands which = operands_of(tree);
  if (which == Operands::only) {
    trace_operand(e, "EVALBASE - eval1 result : ", tree.operands[0]);
  } else if (which == Operands::both) {
    evaluate_right_operand(e, tree.operands[0], tree.operands[1]);
    trace_operand(e, "*eval2 (left) : ", tree.operands[0]);
    trace_operand(e, "*eval2 (right): ", tree.operands[1]);
  } else if (which == Operands::destination_and_source) {
    trace_operand(e, "*eval_pass_left result: ", tree.operands[0]);
    evaluate_source(e, tree.operands[1]);
    trace_operand(e, "*eval_pass_right result: ", tree.operands[1]);
  }
}

bool is_unwieldy(const Value& value) {
  return value.is<Fragment>() && value.as<Fragment>()->text.size() > max_expression_length &&
         value.mode != void_mode && !value.flags.has(ValueFlag::assignment);
}

// Finishes a value whose leading operand has been evaluated.
void reduce(CEmitter& e, Value& value) {
  write_held_statements(e, value);
  if (auto* tree = std::get_if<OperatorTree>(&value.form)) {
    evaluate_remaining_operands(e, *tree);
    const Node node{{tree->op, tree->param},
                    value.mode,
                    value.flags.has(ValueFlag::as_expression),
                    tree->operands,
                    value.flags.has(ValueFlag::voided),
                    value.flags & (ValueFlag::read_element | ValueFlag::stored_element)};
    value = translate_operation(e, tree->op, node);
    if (is_unwieldy(value) && !node.voided) e.make_temporary(value);
  } else if (value.is<Empty>()) {
    value.form = Fragment{"/* VOID? */"};
  } else if (value.is_special(SpecialValue::nil)) {
    value.form = Fragment{e.cfragment(value)};
  }
}

void trace(CEmitter& e, const Value& value, TracePhase phase) {
  const Tracer& tracer = e.driver.tracer;
  if (tracer.is_on() &&
      (e.evaluations_under_way == 0 || tracer.traces(TraceItem::nested_evaluations)))
    e.trace_hook(traced_value(e, value), phase);
}

}  // namespace

// A long formula makes a tree that is deep along its leading operands, so that path is walked with
// a stack of our own. Other operands are deep only where the source nests, and that has a limit.
void evaluate(CEmitter& e, Value& value) {
  if (e.evaluator_depth == 0) note_kept_evaluation(e, value);
  if (++e.evaluator_depth > max_evaluator_depth) fatal_message(Message::syntax_stack_overflow);
  std::vector<Value*> path;
  for (Value* next = &value; next; next = leading_operand(*next)) {
    note_harmless_uses(e, *next);
    note_kept_uses(e, *next);
    note_memory_use(e, *next);
    trace(e, *next, TracePhase::before_evaluation);
    ++e.evaluations_under_way;
    path.push_back(next);
  }
  for (; !path.empty(); path.pop_back()) {
    reduce(e, *path.back());
    --e.evaluations_under_way;
    trace(e, *path.back(), TracePhase::after_evaluation);
  }
  --e.evaluator_depth;
}

bool may_have_effects(const Value& value) {
  std::vector<const Value*> unseen{&value};
  while (!unseen.empty()) {
    const Value& next = *unseen.back();
    unseen.pop_back();
    if (has_effects(next) || next.is<HeldClause>()) return true;
    if (const auto* tree = next.as<OperatorTree>()) {
      if (tree->op == TreeOp::call || is_assignment(*tree)) return true;
      for (const Value& operand : tree->operands) unseen.push_back(&operand);
    }
  }
  return false;
}

void hold_statements(CEmitter& e) { e.levels.hold_code(); }

Value held_clause(CEmitter& e, Value value) {
  std::string code = e.levels.release_code();
  if (code.empty()) return value;
  std::variant<Empty, Temporary> place;
  if (auto* temporary = value.as<Temporary>())
    place = std::move(*temporary);
  else
    ASSERT("held clause without a place", value.is<Empty>());
  return {value.mode, value.flags, HeldClause{std::move(code), std::move(place)}};
}

void write_held_statements(CEmitter& e, Value& value) {
  auto* held = std::get_if<HeldClause>(&value.form);
  if (!held) return;
  HeldClause clause = std::move(*held);
  e.levels.put_code(clause.code);
  value.form = std::visit([](auto& place) -> ValueForm { return std::move(place); }, clause.place);
}

Value evaluate_value_stack(CEmitter& e, OperandStack& stack) {
  Value result = stack.pop();
  if (!stack.empty()) {
    for (Value& surplus : stack.pop(stack.size())) evaluate(e, surplus);
    e.driver.diagnostics.warning_message(Message::value_stack_not_single);
  }
  evaluate(e, result);
  return result;
}

void evaluate_into_temporary(CEmitter& e, Value& value, std::string_view purpose) {
  evaluate(e, value);
  if (value.is<Temporary>() && value.as<Temporary>()->mode == value.mode) return;
  Temporary temporary = e.declare_temporary(value.mode, purpose);
  e.levels.code(concat(temporary.name, " = ", e.cfragment(value), ';'));
  value = {value.mode, no_flags, std::move(temporary)};
}

}  // namespace vantel::codegen
