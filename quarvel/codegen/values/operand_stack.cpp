/*
 * Collects operands on a stack and folds them into operator trees. build_tree_operator works out
 * how many operands an operation takes, and push_tree replaces these with one tree that owns them,
 * so nested formulas become nested trees. A call with parameters takes two steps: pack_arguments
 * moves the parameters off the stack into pack_, and the later call joins them to the procedure
 * then on top.
 */
#include "quarvel/codegen/values/operand_stack.h"

#include <iterator>

#include "quarvel/driver/diagnostics.h"

namespace vantel::codegen {
namespace {

constexpr std::string_view missing_operand = "OPER - operand missing";

bool is_generator_call(CallKind kind) {
  return kind != CallKind::ordinary && kind != CallKind::declared_operator;
}

}  // namespace

// The reference holds only until the next push or pop, since either may move or drop the element.
Value& OperandStack::top() {
  ASSERT(missing_operand, !empty());
  return values_.back();
}

Value OperandStack::pop() {
  Value value = std::move(top());
  values_.pop_back();
  return value;
}

std::vector<Value> OperandStack::pop(int count) {
  ASSERT(missing_operand, count >= 0 && count <= size());
  const auto first = values_.end() - count;
  std::vector<Value> taken(std::make_move_iterator(first), std::make_move_iterator(values_.end()));
  values_.erase(first, values_.end());
  return taken;
}

void OperandStack::build_tree_operator(const ApplyOperation& operation) {
  switch (operation.op) {
    case TreeOp::hold_for_straightening: return;
    case TreeOp::static_generator: return push_tree(operation, 0);
    case TreeOp::dynamic_generator:
    case TreeOp::dyadic:
    case TreeOp::straighten:
    case TreeOp::straight_index:
    case TreeOp::assign: return push_tree(operation, 2);
    case TreeOp::format: return push_tree(operation, operation.param == 0 ? 2 : 3);
    case TreeOp::simple_index:
    case TreeOp::trim_index: return push_tree(operation, operation.index_count() + 1);
    case TreeOp::bounds:
      return push_tree({operation.op, fault_mode, operation.param}, operation.operand_count());
    case TreeOp::trim:
      // Here param is the number of operands, so the tree's own param is free to carry the number
      // of the mode.
      return push_tree({operation.op, fault_mode, operation.mode.number()}, operation.param);
    case TreeOp::default_bound: {
      // The lower bound goes beneath the upper: with 5 on top, the stack then ends in 1, 5.
      Value upper = pop();
      push({int_mode, no_flags, Constant{1}});
      return push(std::move(upper));
    }
    case TreeOp::pack_arguments:
      ASSERT("parampack without call", !pack_);
      pack_ = {operation.mode, pop(operation.operand_count())};
      return;
    case TreeOp::call: return push_call(operation);
    case TreeOp::generator_of_value:
    case TreeOp::select:
    case TreeOp::copy_to_flex:
    case TreeOp::monadic:
    case TreeOp::deref:
    case TreeOp::voiding:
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
    case TreeOp::mode_to_xtype: return push_tree(operation, 1);
  }
  // Each case above returns, so this is reached for an op that has no case.
  fail_assertion("invalid type in oper");
}

void OperandStack::push_tree(const ApplyOperation& operation, int operand_count) {
  // The operands are popped while the tree is built, before the push, so the tree takes their
  // place.
  push({operation.mode, no_flags, OperatorTree(operation.op, operation.param, pop(operand_count))});
}

void OperandStack::push_call(const ApplyOperation& operation) {
  std::vector<Value> operands;
  if (pack_) {
    // A generator delivers the deflexed mode, whatever its routine was declared with.
    ASSERT("wrong parampack for a call", pack_->procedure == top().mode ||
                                             top().mode == fault_mode ||
                                             is_generator_call(operation.call_kind()));
    operands = std::move(pack_->parameters);
    // Without this the next pack_arguments would fail its assertion.
    pack_.reset();
  }
  // The procedure comes last: parameters a and b with procedure p give the operands a, b, p.
  // Without a pack it is the sole operand.
  operands.push_back(pop());
  push(
      {operation.mode, no_flags, OperatorTree(operation.op, operation.param, std::move(operands))});
}

}  // namespace vantel::codegen
