// The operators on COMPL. Their macros mention each part of an operand, so most operands are made
// temporaries; and they learn the length of their result from a temporary of its mode.

#include "vantel/codegen/operators/standard.h"

namespace vantel::codegen {
namespace {

// compl_constructor compares a node's operator number with this one to tell integer parts, which
// need a cast, from parts that are used as they are.
constexpr OperatorNumber from_integers = standard_operator(DyadicOp::i, OperandClass::integer);

Value compl_from_parts(CEmitter& e, const Node& node, std::string re, std::string im) {
  return node.macro("A_COMPL_I", {e.declare_temporary(node.mode, adicops("I")).name, std::move(re),
                                  std::move(im)});
}

}  // namespace

Value compl_monadic(CEmitter& e, const Node& node, MonadicOp op) {
  Value& z = node.operand();
  switch (op) {
    case MonadicOp::re: return node.macro("A_COMPL_RE", {e.cfragment(z)});
    case MonadicOp::im: return node.macro("A_COMPL_IM", {e.cfragment(z)});
    case MonadicOp::arg: return node.macro("A_COMPL_ARG", {e.make_temporary(z, adicops("ARG"))});
    case MonadicOp::abs:
      return node.macro("A_COMPL_ABS", {e.make_temporary(z, adicops("ABS COMPL"))});
    case MonadicOp::conj:
      return node.macro("A_COMPL_CONJ", {e.declare_temporary(z.mode, "CONJ").name,
                                         e.make_temporary(z, adicops("CONJ"))});
    // Whatever is not named above is written as a minus, so a further monadic operator on COMPL
    // needs a case of its own.
    default: {
      const std::string purpose = adicops("MINUS COMPL");
      return node.macro("A_COMPL_MMINUS", {e.declare_temporary(node.mode, purpose).name,
                                           e.make_temporary(z, purpose)});
    }
  }
}

Value compl_constructor(CEmitter& e, const Node& node) {
  const auto part = [&](const Value& value) {
    if (node.operator_number() != from_integers) return e.cfragment(value);
    // Integer parts are cast to the REAL of the result's length, so 3 I 4 hands the macro two
    // reals of that length.
    return cast_text(e, in_family(Family::real, node.mode), value);
  };
  return compl_from_parts(e, node, part(node.left()), part(node.right()));
}

Value compl_of_other_length(CEmitter& e, const Node& node) {
  // The operand becomes a temporary because its text is used twice. In C a member selection binds
  // tighter than a cast, so with a cast (T) and a temporary t the parts are (T)t.Re and (T)t.Im,
  // and each number is converted rather than the structure.
  const std::string part =
      e.types.c_cast(in_family(Family::real, node.mode)) + e.make_temporary(node.operand());
  return compl_from_parts(e, node, part + ".Re", part + ".Im");
}

std::string compl_macro_text(CEmitter& e, const Node& node, std::string_view macro,
                             std::string_view name, std::initializer_list<Mode> results) {
  const std::string purpose = adicops(name) + " COMPL";
  Value& z = node.left();
  const std::string left = z.mode.is_ref() ? e.variable_text(z, purpose + " L op")
                                           : e.make_temporary(z, purpose + " L op");
  const std::string right = e.make_temporary(node.right(), purpose + " R op");

  std::vector<std::string> arguments;
  for (Mode result : results) {
    // The list holds only results at this point, so its size numbers them: two results get the
    // suffixes 1 and 2, a single one gets none. The operands are therefore appended after the
    // loop, which also puts them last in the macro call.
    const std::string number = results.size() > 1 ? ' ' + std::to_string(arguments.size() + 1) : "";
    arguments.push_back(e.declare_temporary(result, purpose + number).name);
  }
  arguments.insert(arguments.end(), {left, right});
  return call_text(concat("A_COMPL_", macro), arguments);
}

}  // namespace vantel::codegen
