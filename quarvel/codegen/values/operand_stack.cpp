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

void OperandStack::build_tree_operator(const Oper& oper) {
  switch (oper.op) {
    case TreeOp::hold_for_straightening: return;
    case TreeOp::static_generator: return push_tree(oper, 0);
    case TreeOp::dynamic_generator:
    case TreeOp::dyadic:
    case TreeOp::straighten:
    case TreeOp::straight_index:
    case TreeOp::assign: return push_tree(oper, 2);
    case TreeOp::format: return push_tree(oper, oper.param == 0 ? 2 : 3);
    case TreeOp::simple_index:
    case TreeOp::trim_index: return push_tree(oper, oper.index_count() + 1);
    case TreeOp::bounds: return push_tree({oper.op, fault_mode, oper.param}, oper.operand_count());
    case TreeOp::trim: return push_tree({oper.op, fault_mode, oper.mode.number()}, oper.param);
    case TreeOp::default_bound: {
      Value upper = pop();
      push({int_mode, no_flags, Constant{1}});
      return push(std::move(upper));
    }
    case TreeOp::pack_arguments:
      ASSERT("parampack without call", !pack_);
      pack_ = {oper.mode, pop(oper.operand_count())};
      return;
    case TreeOp::call: return push_call(oper);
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
    case TreeOp::mode_to_xtype: return push_tree(oper, 1);
  }
  fail_assertion("invalid type in oper");
}

void OperandStack::push_tree(const Oper& oper, int operand_count) {
  push({oper.mode, no_flags, OperatorTree(oper.op, oper.param, pop(operand_count))});
}

void OperandStack::push_call(const Oper& oper) {
  std::vector<Value> operands;
  if (pack_) {
    // A generator delivers the deflexed mode, whatever its routine was declared with.
    ASSERT("wrong parampack for a call", pack_->procedure == top().mode ||
                                             top().mode == fault_mode ||
                                             is_generator_call(oper.call_kind()));
    operands = std::move(pack_->parameters);
    pack_.reset();
  }
  operands.push_back(pop());
  push({oper.mode, no_flags, OperatorTree(oper.op, oper.param, std::move(operands))});
}

}  // namespace vantel::codegen
