// The operators on COMPL. Their macros mention each part of an operand, so most operands are made
// temporaries; and they learn the length of their result from the C type of its mode.

#include "quarvel/codegen/operators/standard.h"

namespace vantel::codegen {
namespace {

constexpr OperatorNumber from_integers = standard_operator(DyadicOp::i, OperandClass::integer);

Value compl_from_parts(CEmitter& e, const Node& node, std::string re, std::string im) {
  return node.macro("A_COMPL_I", {compl_like(e, node.mode), std::move(re), std::move(im)});
}

}  // namespace

std::string compl_like(const CEmitter& e, Mode mode) { return e.types.c_value_type(mode); }

// RE and IM paste the operand's text straight into the macro. The other operators hold it in a
// temporary first, so that it is worked out once however often the macro mentions it. CONJ takes
// its C type from the operand, MINUS from the result.
Value compl_monadic(CEmitter& e, const Node& node, MonadicOp op) {
  Value& z = node.operand();
  switch (op) {
    case MonadicOp::re: return node.macro("A_COMPL_RE", {e.cfragment(z)});
    case MonadicOp::im: return node.macro("A_COMPL_IM", {e.cfragment(z)});
    case MonadicOp::arg: return node.macro("A_COMPL_ARG", {e.make_temporary(z, adicops("ARG"))});
    case MonadicOp::abs:
      return node.macro("A_COMPL_ABS", {e.make_temporary(z, adicops("ABS COMPL"))});
    case MonadicOp::conj:
      return node.macro("A_COMPL_CONJ",
                        {compl_like(e, z.mode), e.make_temporary(z, adicops("CONJ"))});
    case MonadicOp::minus: {
      const std::string purpose = adicops("MINUS COMPL");
      return node.macro("A_COMPL_MMINUS", {compl_like(e, node.mode), e.make_temporary(z, purpose)});
    }
    default: break;  // No other operator has a complex version.
  }
  fail_assertion(adicops("no complex version"));
}

Value compl_constructor(CEmitter& e, const Node& node) {
  // Integer parts are cast to the real mode of the result's own length; parts of other modes go in
  // as they stand.
  const auto part = [&](const Value& value) {
    if (node.operator_number() != from_integers) return e.cfragment(value);
    return cast_text(e, in_family(Family::real, node.mode), value);
  };
  return compl_from_parts(e, node, part(node.left()), part(node.right()));
}

Value compl_of_other_length(CEmitter& e, const Node& node) {
  // In C a member selection binds tighter than a cast, so the cast put before the temporary
  // applies to .Re or .Im and not to the whole structure. The temporary lets both parts be read
  // from one evaluation.
  const std::string part =
      e.types.c_cast(in_family(Family::real, node.mode)) + e.make_temporary(node.operand());
  return compl_from_parts(e, node, part + ".Re", part + ".Im");
}

// The macro's arguments are the C type of each mode in `results`, in order, then the two operands:
// two modes give four arguments.
std::string compl_macro_text(CEmitter& e, const Node& node, std::string_view macro,
                             std::string_view name, std::initializer_list<Mode> results) {
  const std::string purpose = adicops(name) + " COMPL";
  Value& z = node.left();
  // A left operand that is a name is passed as the variable itself, not as a copy of its value.
  const std::string left = z.mode.is_ref() ? e.variable_text(z, purpose + " L op")
                                           : e.make_temporary(z, purpose + " L op");
  const std::string right = e.make_temporary(node.right(), purpose + " R op");

  std::vector<std::string> arguments;
  for (Mode result : results) arguments.push_back(compl_like(e, result));
  arguments.insert(arguments.end(), {left, right});
  return call_text(concat("A_COMPL_", macro), arguments);
}

}  // namespace vantel::codegen
