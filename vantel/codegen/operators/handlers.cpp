/*
 * Sends each tree operator to the handler that writes its C, and first tells the held loops when
 * the operation may start a collection. Two predicates on formulas, which look only at operator
 * numbers and modes, help to settle that question. Control then passes through one switch, whose
 * handler gives the value returned; operators that have no handler end in a failed assertion.
 */
#include "vantel/codegen/operators/handlers.h"

#include <algorithm>

namespace vantel::codegen {

// The result and the operands must all be of primitive kind. Looking at the result alone would not
// do: a comparison of two rows gives a primitive truth value, yet its operands rule it out. A BIOP
// is turned away before any mode is looked at.
bool is_plain_formula(const Emitter& e, Mode mode, int param, std::span<const Value> operands) {
  if (OperatorNumber(param).is_biop()) return false;
  const auto plain = [&](Mode mode) { return e.modes.kind(mode) == ModeKind::primitive; };
  return plain(mode) &&
         std::ranges::all_of(operands, [&](const Value& operand) { return plain(operand.mode); });
}

bool is_bound(TreeOp tree, int param) {
  const OperatorNumber op(param);
  if (op.is_biop()) return false;
  // The same number is read as a monadic or a dyadic operator depending on the tree, so the tree
  // must be tested first. A tree of any other kind is no bound.
  if (tree == TreeOp::monadic_op)
    return op.monadic() == MonadicOp::upb || op.monadic() == MonadicOp::lwb;
  return tree == TreeOp::dyadic_op &&
         (op.dyadic() == DyadicOp::upb || op.dyadic() == DyadicOp::lwb);
}

namespace {

// Whether the operation may allocate, or call what could, and so start a collection. An
// assignment that copies elements says so itself.
bool may_collect(const Emitter& e, TreeOp op, const Node& node) {
  // The operators listed here are the exceptions. One that is left out counts as collecting, which
  // costs the untested copy of a loop some extra work but does not hide its rows from the
  // collector.
  switch (op) {
    case TreeOp::select:
    case TreeOp::simpleindex:
    case TreeOp::trimindex:
    case TreeOp::assign:
    case TreeOp::gotom:
    case TreeOp::gotoproc:
    case TreeOp::deref:
    case TreeOp::voiding:
    case TreeOp::inttoreal:
    case TreeOp::realtocompl:
    case TreeOp::niltom:
    case TreeOp::vac:
    case TreeOp::deunite: return false;
    case TreeOp::monadic_op:
    case TreeOp::dyadic_op:
      // Both tests are needed: UPB of a row has a row as its operand and so is not plain, but it
      // reads only the descriptor and is let through by the second test.
      return !is_plain_formula(e, node.mode, node.param, node.operands) &&
             !is_bound(op, node.param);
    default: return true;
  }
}

}  // namespace

Value translate_operation(Emitter& e, TreeOp op, const Node& node) {
  // This must come before the handler is called, since the note concerns the code that follows it.
  if (may_collect(e, op, node)) note_collection(e);
  switch (op) {
    case TreeOp::select: return select(e, node);
    case TreeOp::simpleindex: return simple_index(e, node);
    case TreeOp::trimindex: return trim_index(e, node);
    case TreeOp::static_generator: return static_generator(e, node);
    case TreeOp::statgrab: return statgrab(e, node);
    case TreeOp::dyngrab: return dynamic_generator(e, node);
    case TreeOp::assign: return assign_op(e, node);
    case TreeOp::copy: return copy_to_flex(e, node);
    case TreeOp::straight: return straighten(e, node);
    case TreeOp::strindex: return straight_index(e, node);
    case TreeOp::call: return call_op(e, node);
    case TreeOp::gotom: return jump(e, node);
    case TreeOp::gotoproc: return jump_as_procedure(e, node);
    case TreeOp::deref: return dereference(e, node);
    case TreeOp::voiding: return void_value(e, node);
    case TreeOp::inttoreal: return int_to_real(e, node);
    case TreeOp::realtocompl: return real_to_compl(e, node);
    case TreeOp::bitstovbool: return bits_to_row_bool(e, node);
    case TreeOp::niltom: return nil_to_mode(e, node);
    case TreeOp::skiptom: return skip_to_mode(e, node);
    case TreeOp::vac: return vacuum(e, node);
    case TreeOp::vec:
    case TreeOp::arr: return scalar_to_row(e, node);
    case TreeOp::vecarr: return vector_to_row(e, node);
    case TreeOp::arrarr: return add_dimension(e, node);
    case TreeOp::isvec: return istruct_to_vector(e, node);
    case TreeOp::isarr: return istruct_to_row(e, node);
    case TreeOp::is: return scalar_to_istruct(e, node);
    case TreeOp::unite: return unite(e, node);
    case TreeOp::uniteu: return unite_union(e, node);
    case TreeOp::deunite: return deunite(e, node);
    case TreeOp::monadic_op: return monadic_dispatch(e, node);
    case TreeOp::dyadic_op: return dyadic_dispatch(e, node);

    case TreeOp::format: return node.expression("/* UNIMPLEMENTED OPER */");
    // These cases have no return or break, so they rely on fail_assertion not coming back;
    // otherwise control would fall into the next case.
    case TreeOp::ytypetom: fail_assertion("EVALUATE ytypetom not implemented");
    case TreeOp::mtoxtype: fail_assertion("EVALUATE mtoxtype not implemented");
    case TreeOp::inttobits: fail_assertion("EVALUATE - 25 Zelk inttobits no longer implemented");
    case TreeOp::trim: fail_assertion("EVALUATE - trim implemented by trimindex");
    case TreeOp::boundpack: fail_assertion("EVALUATE - boundpack implemented by dynamic generator");

    // The operand stack makes no trees of these.
    case TreeOp::parampack:
    case TreeOp::prestraight:
    // There is no default label, so a compiler can warn when an enumerator has no case here.
    // Whatever leaves the switch without returning meets the assertion below.
    case TreeOp::default_bound: break;
  }
  fail_assertion("EVALUATE - spare op number");
}

}  // namespace vantel::codegen
