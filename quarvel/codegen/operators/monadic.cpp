// The standard monadic operators.

#include <climits>

#include "quarvel/codegen/operators/evaluation.h"
#include "quarvel/codegen/operators/handlers.h"
#include "quarvel/codegen/operators/signatures.h"
#include "quarvel/codegen/operators/standard.h"

namespace vantel::codegen {
namespace {

using enum OperandClass;

// The number that minus has for a complex operand, by which negative tells that version from the
// others.
constexpr OperatorNumber compl_negation = standard_operator(MonadicOp::minus, complex);

// Bracketed so that a prefix such as - or ~, or a cast, applies to the whole operand and not just
// to its first term.
std::string operand_text(CEmitter& e, const Node& node) {
  return e.bracketed_cfragment(node.operand());
}

std::string incorrect_mode(std::string_view name, Mode mode) {
  return concat(adicops(name), "incorrect mode:", std::to_string(mode.number()));
}

Value negative(CEmitter& e, const Node& node) {
  if (node.operator_number() == compl_negation) return compl_monadic(e, node, MonadicOp::minus);
  // An operand flagged least gets no minus sign in its text, and its known integer is passed on as
  // it stands, not negated.
  if (node.operand().flags.has(ValueFlag::least))
    return with_known_integer(node.primary(operand_text(e, node)),
                              known_integer(e, node.operand()));
  const std::optional<long long> result = constant_result(e, node, Arithmetic::negation);
  // The outer brackets make this a true primary. Without them, a minus put in front of the text
  // would join the one here into the -- of C.
  return with_known_integer(node.primary(bracket('-' + operand_text(e, node))), result);
}

// A row keeps its bounds by dimension, and monadic UPB asks for the first, which is dim[0]. A
// vector has one bound, directly in its descriptor.
Value upper_bound(CEmitter& e, const Node& node) {
  const bool of_row = operand_class(node, MonadicOp::upb, "monadic UPB") == row;
  return node.primary(e.descriptor_fields(node.operand()) + (of_row ? ".dim[0].upb" : ".upb"));
}

// The operand comes unevaluated. A vector's is needed only for its effects, and rowing a structure
// would copy it for nothing.
Value lower_bound(CEmitter& e, const Node& node) {
  Value& operand = node.operand();
  const bool of_row = operand_class(node, MonadicOp::lwb, "monadic LWB") == row;
  // A vector starts at 1 whatever it holds, so one without effects is never evaluated and leaves
  // no C behind.
  if (!of_row && !may_have_effects(operand)) return node.primary(" 1");
  evaluate(e, operand);
  if (of_row) return node.primary(e.descriptor_fields(operand) + ".dim[0].lwb");
  // The effects must still happen. For an operand f() the text is ((void)f(), 1), where the comma
  // drops the value and leaves the bound.
  return node.primary(concat("((void)", operand_text(e, node), ", 1)"));
}

// C widens a short operand to int, and would set the bits that it has added.
Value negation(CEmitter& e, const Node& node) {
  // Worked out once for the three forms below, which differ in their C but not in their meaning: a
  // bit known to be 0 is known to be 1 afterwards, and the other way round.
  const KnownBits bits = complement_bits(known_bits(e, node.operand()));
  // Bracketed as an operand, where clang would take it for a slip.
  if (operand_class(node, MonadicOp::negation, "NOT") == boolean)
    return with_known_bits(node.expression('!' + operand_text(e, node)), bits);
  // With an int of 32 bits, a 16-bit operand holding 1 would come out of ~ as FFFFFFFE, while its
  // own complement is FFFE. The macro is given the C type to work in.
  if (e.types.standard_c_name(node.mode).starts_with('S'))
    return with_known_bits(
        node.macro("A_SHORT_NOT", {e.types.c_value_type(node.mode), e.cfragment(node.operand())}),
        bits);
  const std::string cast = length_of(node.mode) == 0 ? "" : e.types.c_cast(node.mode);
  return with_known_bits(node.primary(concat(cast, '~', operand_text(e, node))), bits);
}

Value absolute(CEmitter& e, const Node& node) {
  Value& x = node.operand();
  switch (operand_class(node, MonadicOp::abs, "ABS")) {
    case boolean: return with_known_range(node.primary(bracket(e.cfragment(x))), {{0, 1}});
    case character:
      // Where char is signed, the byte E9 would turn into -23 without the step through unsigned
      // char. With it the result is 233, which keeps the recorded range of 0 to UCHAR_MAX true.
      return with_known_range(node.primary("(A68_INT)(unsigned char)" + operand_text(e, node)),
                              {{0, UCHAR_MAX}});
    case bits:
      return with_known_integer(node.primary(cast_text(e, node.mode, x)),
                                integer_of_bits(e, x, node.mode));
    // The temporary lets the macro name its argument more than once without repeating the
    // operand's effects.
    case integer: return node.macro("A_ABS", {e.make_temporary(x, adicops("ABS INT"))});
    case real: return node.macro("A_ABS", {e.make_temporary(x, adicops("ABS REAL"))});
    default: return compl_monadic(e, node, MonadicOp::abs);  // The one class ABS has left.
  }
}

Value bin(CEmitter& e, const Node& node) {
  // This number shares the operator of BIN and so arrives by the same case. It takes operands of
  // any mode, and must leave before the class check that is meant for BIN itself.
  if (node.operator_number() == reinterpretation) return biop_union(e, node);
  operand_class(node, MonadicOp::bin, "BIN");
  const Mode word = in_family(Family::bits, node.operand().mode);
  // The cast and the known bits use the same word, so what is recorded fits the text.
  return with_known_bits(node.primary(cast_text(e, word, node.operand())),
                         bits_of_integer(e, node.operand(), word));
}

// `step` is 1 to raise the length and -1 to lower it.
Value other_length(CEmitter& e, const Node& node, std::string_view name, int step) {
  const Mode mode = node.operand().mode;
  const std::optional<Family> family = family_of(mode);
  const int length = length_of(mode) + step;
  // This must come before family is read below, since a mode outside the families has no other
  // length. Raising fails for an operand already at max_length, and lowering for one at
  // min_length.
  ASSERT(incorrect_mode(name, mode), family && length >= min_length && length <= max_length);
  if (family == Family::complex) return compl_of_other_length(e, node);
  const Mode result = mode_of(*family, length);
  // What is known of the operand is carried into the new mode as separate facts: its bits, its
  // range if it is an integer, and its exact value.
  const KnownBits bits = bits_in_mode(e, known_bits(e, node.operand()), mode, result);
  const std::optional<IntegerRange> range =
      family == Family::integer ? range_in_mode(e, node.operand(), result) : std::nullopt;
  Value cast = node.primary(cast_text(e, result, node.operand()));
  return with_known_range(
      with_known_bits(with_known_integer(cast, converted(e, node.operand(), node.mode)), bits),
      range);
}

// Called ahead of whole_number, so that a wrong mode fails here with its number in the message.
void expect_real(const Node& node, std::string_view name) {
  const Mode mode = node.operand().mode;
  ASSERT(incorrect_mode(name, mode), family_of(mode) == Family::real);
}

// ROUND and ENTIER.
Value whole_number(CEmitter& e, const Node& node, MonadicOp op, std::string_view name) {
  Value& x = node.operand();
  operand_class(node, op, name);
  // The name is also the end of the macro's name, A_ROUND or A_ENTIER, so it must come without the
  // trailing space that some messages have.
  return node.macro(concat("A_", name), {e.make_temporary(x, adicops(name)),
                                         e.types.c_cast(in_family(Family::integer, x.mode))});
}

}  // namespace

Value monadic_dispatch(CEmitter& e, const Node& node) {
  const OperatorNumber number = node.operator_number();
  // A BIOP has to leave first, as the lines below read the number as that of a standard monadic
  // operator.
  if (number.is_biop()) return biop_entry(e, node);
  // The handlers below rely on this check for operands and a result that their C can take.
  if (!fits_signature(e, node, number.monadic())) return misapplied_biop(e, node);
  switch (number.monadic()) {
    // The operand itself becomes the result, with its flags and all that is known of it. The
    // node's operand is used up by this.
    case MonadicOp::plus: return std::move(node.operand());
    case MonadicOp::minus: return negative(e, node);
    case MonadicOp::upb: return upper_bound(e, node);
    case MonadicOp::lwb: return lower_bound(e, node);
    case MonadicOp::negation: return negation(e, node);
    case MonadicOp::abs: return absolute(e, node);
    case MonadicOp::bin: return bin(e, node);
    case MonadicOp::leng: return other_length(e, node, "LENG ", 1);
    case MonadicOp::shorten: return other_length(e, node, "SHORT ", -1);
    case MonadicOp::round:
      expect_real(node, "ROUND");
      return whole_number(e, node, MonadicOp::round, "ROUND");
    case MonadicOp::entier:
      expect_real(node, "ENTIER ");
      return whole_number(e, node, MonadicOp::entier, "ENTIER");
    case MonadicOp::repr:
      operand_class(node, MonadicOp::repr, "REPR ");
      return node.primary("(A68_CHAR)" + operand_text(e, node));
    case MonadicOp::odd:
      operand_class(node, MonadicOp::odd, "ODD ");
      // This holds for negative operands too: -3 & 1 is 1, where -3 % 2 would give -1.
      return node.primary(bracket(operand_text(e, node) + " & 1"));
    case MonadicOp::sign:
      operand_class(node, MonadicOp::sign, "SIGN ");
      // A BIOP may ask it of a value that cannot be negative.
      if (node.operand().mode == bool_mode || family_of(node.operand().mode) == Family::bits)
        return node.primary(concat('(', operand_text(e, node), " != 0)"));
      return node.macro("A_SIGN", {e.make_temporary(node.operand(), adicops("SIGN"))});
    case MonadicOp::re:
    case MonadicOp::im:
    case MonadicOp::arg:
    case MonadicOp::conj: return compl_monadic(e, node, number.monadic());
  }
  return unknown_biop(e, node);
}

}  // namespace vantel::codegen
