/*
 * Turns one tree operator into C by giving its node to the handler for that operator, and returns
 * the value that the handler makes. An operation that may start a collection is reported first,
 * before its handler writes a statement. The results of monadic and dyadic formulas pass through
 * one more step, which casts them to void when the node has no result. Operators without a
 * translation end in a failed assertion.
 */
#include "quarvel/codegen/operators/handlers.h"

#include "quarvel/codegen/tracking/proven_loops.h"
#include "quarvel/codegen/values/properties.h"

namespace vantel::codegen {
namespace {

// Whether the operation may allocate, or call what could, and so start a collection. An
// assignment that copies elements says so itself.
bool may_collect(const CEmitter& e, TreeOp op, const Node& node) {
  switch (op) {
    case TreeOp::select:
    case TreeOp::simple_index:
    case TreeOp::trim_index:
    case TreeOp::assign:
    case TreeOp::jump_to_mode:
    case TreeOp::jump_to_procedure:
    case TreeOp::deref:
    case TreeOp::voiding:
    case TreeOp::int_to_real:
    case TreeOp::real_to_compl:
    case TreeOp::nil_to_mode:
    case TreeOp::vacuum:
    case TreeOp::deunite: return false;
    case TreeOp::monadic:
    // The same operator may fall on either side. A formula counts as collecting unless
    // is_self_contained_formula clears it for these operands and this result mode.
    case TreeOp::dyadic: return !is_self_contained_formula(e, node, node.mode, node.operands);
    case TreeOp::generator_of_value:
    case TreeOp::static_generator:
    case TreeOp::dynamic_generator:
    case TreeOp::copy_to_flex:
    case TreeOp::straighten:
    case TreeOp::straight_index:
    case TreeOp::call:
    case TreeOp::skip_to_mode:
    case TreeOp::scalar_to_vector:
    case TreeOp::scalar_to_row:
    case TreeOp::vector_to_row:
    case TreeOp::add_dimension:
    case TreeOp::istruct_to_vector:
    case TreeOp::istruct_to_row:
    case TreeOp::scalar_to_istruct:
    case TreeOp::unite:
    case TreeOp::unite_union:
    case TreeOp::bits_to_row_bool:
    case TreeOp::format: return true;
    // None of these is translated; see translate_operation.
    case TreeOp::ytype_to_mode:
    case TreeOp::mode_to_xtype:
    case TreeOp::int_to_bits:
    case TreeOp::trim:
    case TreeOp::bounds:
    case TreeOp::pack_arguments:
    case TreeOp::hold_for_straightening:
    case TreeOp::default_bound: return true;
  }
  // A number outside the enumerators counts as one that may collect, which is the cautious answer.
  return true;
}

// A BIOP may give a formula no result. C would warn of the value that it works out and drops.
Value without_result(const Node& node, Value value) {
  const auto* text = value.as<Fragment>();
  // Three kinds of value go through unchanged: one whose mode is wanted, one that is no plain
  // text, and an assignment, whose dropped value C does not warn of.
  if (node.mode != void_mode || !text || value.flags.has(ValueFlag::assignment)) return value;
  // For a text a + b this gives (void)(a + b). Of the flags only side_effects survives. The
  // primary flag must go, as a void expression cannot be an operand.
  return fragment(void_mode, value.flags & ValueFlag::side_effects, "(void)" + bracket(text->text));
}

}  // namespace

Value translate_operation(CEmitter& e, TreeOp op, const Node& node) {
  // Asked before the handler runs, because a handler may use up the operands that may_collect
  // looks at. Monadic plus, for instance, moves its operand out.
  if (may_collect(e, op, node)) note_collection(e);
  switch (op) {
    case TreeOp::select: return select(e, node);
    case TreeOp::simple_index: return simple_index(e, node);
    case TreeOp::trim_index: return trim_index(e, node);
    case TreeOp::static_generator: return static_generator(e, node);
    case TreeOp::generator_of_value: return generator_of_value(e, node);
    case TreeOp::dynamic_generator: return dynamic_generator(e, node);
    case TreeOp::assign: return assign_op(e, node);
    case TreeOp::copy_to_flex: return copy_to_flex(e, node);
    case TreeOp::straighten: return straighten(e, node);
    case TreeOp::straight_index: return straight_index(e, node);
    case TreeOp::call: return call_op(e, node);
    case TreeOp::jump_to_mode: return jump(e, node);
    case TreeOp::jump_to_procedure: return jump_as_procedure(e, node);
    case TreeOp::deref: return dereference(e, node);
    case TreeOp::voiding: return void_value(e, node);
    case TreeOp::int_to_real: return int_to_real(e, node);
    case TreeOp::real_to_compl: return real_to_compl(e, node);
    case TreeOp::bits_to_row_bool: return bits_to_row_bool(e, node);
    case TreeOp::nil_to_mode: return nil_to_mode(e, node);
    case TreeOp::skip_to_mode: return skip_to_mode(e, node);
    case TreeOp::vacuum: return vacuum(e, node);
    // One handler serves both operators, as it reads from the node's mode whether a vector or a
    // row is wanted.
    case TreeOp::scalar_to_vector:
    case TreeOp::scalar_to_row: return scalar_to_row(e, node);
    case TreeOp::vector_to_row: return vector_to_row(e, node);
    case TreeOp::add_dimension: return add_dimension(e, node);
    case TreeOp::istruct_to_vector: return istruct_to_vector(e, node);
    case TreeOp::istruct_to_row: return istruct_to_row(e, node);
    case TreeOp::scalar_to_istruct: return scalar_to_istruct(e, node);
    case TreeOp::unite: return unite(e, node);
    case TreeOp::unite_union: return unite_union(e, node);
    case TreeOp::deunite: return deunite(e, node);
    case TreeOp::monadic: return without_result(node, monadic_dispatch(e, node));
    case TreeOp::dyadic: return without_result(node, dyadic_dispatch(e, node));

    case TreeOp::format: return node.expression("/* UNIMPLEMENTED OPER */");
    case TreeOp::ytype_to_mode: fail_assertion("EVALUATE ytypetom not implemented");
    case TreeOp::mode_to_xtype: fail_assertion("EVALUATE mtoxtype not implemented");
    case TreeOp::int_to_bits: fail_assertion("EVALUATE - 25 Zelk inttobits no longer implemented");
    case TreeOp::trim: fail_assertion("EVALUATE - trim implemented by trimindex");
    case TreeOp::bounds: fail_assertion("EVALUATE - boundpack implemented by dynamic generator");

    // The operand stack makes no trees of these.
    case TreeOp::pack_arguments:
    case TreeOp::hold_for_straightening:
    case TreeOp::default_bound: break;
  }
  // Reached by the three operators that break above and by a number without a case. It must not
  // return, as the function ends here without a value, and each failing case above would run on
  // into the next.
  fail_assertion("EVALUATE - spare op number");
}

}  // namespace vantel::codegen
