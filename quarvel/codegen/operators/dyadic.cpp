// The standard dyadic operators that change no variable. C's own operator serves wherever it means
// the same; the rest are macros of the run-time header.

#include <algorithm>
#include <cctype>
#include <optional>

#include "quarvel/codegen/operators/evaluation.h"
#include "quarvel/codegen/operators/handlers.h"
#include "quarvel/codegen/operators/signatures.h"
#include "quarvel/codegen/operators/standard.h"
#include "quarvel/codegen/values/denotations.h"

namespace vantel::codegen {
namespace {

using enum OperandClass;

constexpr OperatorNumber compl_subtraction = standard_operator(DyadicOp::minus, complex);

std::string dyadic_text(CEmitter& e, const Node& node, std::string_view c_operator) {
  const std::string left = e.bracketed_cfragment(node.left());
  return concat('(', left, c_operator, e.bracketed_cfragment(node.right()), ')');
}

Value infix(CEmitter& e, const Node& node, std::string_view c_operator) {
  return node.primary(dyadic_text(e, node, c_operator));
}

// C takes an integer less itself for 0, as a divisor that it would warn of.
bool is_difference_with_itself(CEmitter& e, const Node& node, Arithmetic op) {
  return op == Arithmetic::minus && family_of(node.mode) == Family::integer &&
         !has_effects(node.left()) && !has_effects(node.right()) &&
         e.bracketed_cfragment(node.left()) == e.bracketed_cfragment(node.right());
}

// A BIOP may give the result as a truth value, which C would take the formula for a slip for.
Value arithmetic(CEmitter& e, const Node& node, Arithmetic op, std::string_view c_operator) {
  if (node.mode == bool_mode)
    return node.primary(concat('(', dyadic_text(e, node, c_operator), " != 0)"));
  if (is_difference_with_itself(e, node, op))
    return with_known_integer(infix(e, node, c_operator), 0);
  const std::optional<long long> result = constant_result(e, node, op);
  return with_known_integer(infix(e, node, c_operator), result);
}

// For a macro that mentions each operand once.
Value plain_macro(CEmitter& e, const Node& node, std::string_view name) {
  return node.macro(name, {e.cfragment(node.left()), e.cfragment(node.right())});
}

// For one that may repeat them.
Value guarded_macro(CEmitter& e, const Node& node, std::string_view name,
                    std::string_view purpose) {
  const std::string right = e.make_temporary(node.right(), purpose);
  return node.macro(name, {e.make_temporary(node.left(), purpose), right});
}

Value compl_arithmetic(CEmitter& e, const Node& node, std::string_view name) {
  return node.primary(compl_macro_text(e, node, name, name, {node.mode}));
}

Value plus(CEmitter& e, const Node& node) {
  const OperandClass operands = operand_class(node, DyadicOp::plus, "PLUS");
  if (operands == integer || operands == real) return arithmetic(e, node, Arithmetic::plus, "+");
  if (operands == complex) return compl_arithmetic(e, node, "PLUS");
  return plain_macro(e, node, text_macro(operands, "PLUS"));
}

Value minus(CEmitter& e, const Node& node) {
  if (node.operator_number() == compl_subtraction) return compl_arithmetic(e, node, "MINUS");
  return arithmetic(e, node, Arithmetic::minus, "-");
}

Value times(CEmitter& e, const Node& node) {
  const OperandClass operands = operand_class(node, DyadicOp::times, "TIMES");
  if (operands == integer || operands == real) return arithmetic(e, node, Arithmetic::times, "*");
  if (operands == complex) return compl_arithmetic(e, node, "TIMES");
  if (node.left().mode == int_mode) std::swap(node.left(), node.right());
  return plain_macro(e, node, text_macro(operands, "TIMES"));
}

Value divide(CEmitter& e, const Node& node) {
  const OperandClass operands = operand_class(node, DyadicOp::divide, "DIV");
  const Mode part = in_family(Family::real, node.left().mode);
  if (operands == real) return infix(e, node, "/");
  if (operands == complex)
    return node.primary(compl_macro_text(e, node, "DIVIDE", "DIV", {node.mode, part}));
  return node.primary(
      concat('(', cast_text(e, part, node.left()), '/', cast_text(e, part, node.right()), ')'));
}

// A remainder of BITS, which a BIOP may ask for, is never negative.
Value modulo(CEmitter& e, const Node& node) {
  operand_class(node, DyadicOp::mod, "MOD");
  if (family_of(node.left().mode) != Family::integer) return infix(e, node, "%");
  const std::string purpose = adicops("MOD");
  return node.macro(
      "A_MOD", {e.make_temporary(node.left(), purpose), e.make_temporary(node.right(), purpose)});
}

Value power(CEmitter& e, const Node& node) {
  const Mode base = node.left().mode;
  ASSERT(adicops("** incorrect mode") + std::to_string(base.number()),
         family_of(base) && family_of(base) != Family::bits);
  const OperandClass operands = operand_class(node, DyadicOp::power, "**");
  const std::string purpose = adicops(operands == complex ? "** COMPL" : "**");
  std::vector<std::string> arguments{e.make_temporary(node.left(), purpose),
                                     e.make_temporary(node.right(), purpose)};
  if (operands == complex) return node.macro("A_COMPL_POWER", arguments);
  arguments.push_back(e.types.c_cast(base));
  return node.macro(operands == integer ? "A_LI_POWER" : "A_LR_POWER", arguments);
}

// n UPB a and n LWB a. Only a denotation that names a dimension needs no check.
Value bound_of_dimension(CEmitter& e, const Node& node, std::string_view bound) {
  const Value& row = node.right();
  const std::string last = std::to_string(e.modes.dimensions(row.mode));
  std::string number = e.bracketed_cfragment(node.left());
  if (number.size() != 1 || number < "1" || number > last)
    number = call_text("A_checked", {number, "1", last});
  return node.primary(concat(e.descriptor_fields(row), ".dim[", number, " -1].", bound));
}

struct Relation {
  DyadicOp op;
  std::string_view c_operator;
  std::string_view suffix;  // Of its macros.
};

// Whether a value of the mode is always equal to itself, as no REAL is that holds NaN.
bool equals_itself(Mode mode) {
  const std::optional<Family> family = family_of(mode);
  return mode.is_ref() || mode == bool_mode || mode == char_mode || family == Family::integer ||
         family == Family::bits;
}

// C compilers warn of a comparison whose outcome they know, so the outcome is written, after the
// operands that C does not know: working one out may still report a fault.
Value outcome(const Node& node, const std::vector<std::string>& operands, bool holds) {
  std::string text = "(";
  for (const std::string& operand : operands) text += concat("(void)", operand, ", ");
  return with_known_bits(node.primary(concat(text, holds ? "A68_TRUE" : "A68_FALSE", ')')),
                         known_wholly(holds, 1));
}

// The C name of an identifier, or of the one that it renames, as an identity of another identifier
// does by a macro, whose definition is all that is known of one that is imported.
std::optional<std::string> named(const CEmitter& e, const Value& value) {
  const auto* id = value.as<IdentifierValue>();
  if (!id || !is_identifier_number(id->declaration_number)) return std::nullopt;
  const IdentifierInfo* info = &e.symbols.id_info(id->declaration_number);
  if (info->renamed) info = &e.symbols.id_info(*info->renamed);
  const std::string_view definition = info->definition_text;
  const std::size_t at = definition.find(concat(info->c_name, ' '));
  if (!info->macro || !info->imported || at == std::string_view::npos) return info->c_name;
  const std::string_view other = definition.substr(at + info->c_name.size() + 1);
  const bool is_name = !other.empty() && std::ranges::all_of(other, [](unsigned char c) {
    return std::isalnum(c) || c == '_';
  });
  return std::string(is_name ? other : info->c_name);
}

// A value compared with itself, perhaps by another name.
std::optional<Value> self_comparison(CEmitter& e, const Node& node, DyadicOp op) {
  if (!equals_itself(node.left().mode) || has_effects(node.left()) || has_effects(node.right()))
    return std::nullopt;
  const std::optional<std::string> name = named(e, node.left());
  const bool renamed =
      name && node.left().mode == node.right().mode && name == named(e, node.right());
  const std::string left = e.bracketed_cfragment(node.left());
  if (left != e.bracketed_cfragment(node.right()) && !renamed) return std::nullopt;
  return outcome(node, {left}, op == DyadicOp::eq || op == DyadicOp::le || op == DyadicOp::ge);
}

// Whether x < y for every x and y of their ranges, for none of them, or for some only.
std::optional<bool> less(IntegerRange x, IntegerRange y) {
  if (x.greatest < y.least) return true;
  if (x.least >= y.greatest) return false;
  return std::nullopt;
}

std::optional<bool> same(IntegerRange x, IntegerRange y) {
  if (x.greatest < y.least || x.least > y.greatest) return false;
  if (x.least == x.greatest && y.least == y.greatest) return true;
  return std::nullopt;
}

std::optional<bool> opposite(std::optional<bool> outcome) {
  return outcome ? std::optional(!*outcome) : std::nullopt;
}

std::optional<bool> settled(DyadicOp op, IntegerRange left, IntegerRange right) {
  if (op == DyadicOp::lt) return less(left, right);
  if (op == DyadicOp::gt) return less(right, left);
  if (op == DyadicOp::le) return opposite(less(right, left));
  if (op == DyadicOp::ge) return opposite(less(left, right));
  if (op == DyadicOp::eq) return same(left, right);
  if (op == DyadicOp::ne) return opposite(same(left, right));
  return std::nullopt;
}

bool is_exact(IntegerRange range) { return range.least == range.greatest; }

// What C knows of the outcome of a comparison, and whether it knows both operands: then it compares
// them itself, without a word. It knows the outcome where the words differ in a bit that it knows
// of both, as x & 4 and 8 do; or where the ranges of integers settle it, as those of ABS c > -1 and
// LENG i < 100000 do, and those of a short integer and a denotation of the edge of its mode, for C
// widens the short one.
struct KnownOutcome {
  std::optional<bool> holds;
  bool of_constants = false;
};

KnownOutcome known_outcome(CEmitter& e, const Node& node, DyadicOp op) {
  const Mode mode = node.left().mode;
  if (node.right().mode != mode) return {};
  const bool simple = node.left().is_simple() && node.right().is_simple();
  if (has_bits(mode) && (op == DyadicOp::eq || op == DyadicOp::ne)) {
    const KnownBits left = known_bits(e, node.left()), right = known_bits(e, node.right());
    const unsigned long long all = all_bits(e, mode);
    if (((left.set ^ right.set) & left.known & right.known) != 0)
      return {op == DyadicOp::ne, simple};
    if (left.known == all && right.known == all) return {op == DyadicOp::eq, simple};
    return {};
  }
  if (family_of(mode) != Family::integer) return {};
  const IntegerRange left = known_range(e, node.left()), right = known_range(e, node.right());
  return {settled(op, left, right), is_exact(left) && is_exact(right)};
}

// A comparison that C would compare as it stands, unless its outcome is known.
Value comparison(CEmitter& e, const Node& node, DyadicOp op, std::string_view c_operator) {
  if (std::optional<Value> same = self_comparison(e, node, op)) return *same;
  const KnownOutcome known = known_outcome(e, node, op);
  if (!known.holds) return infix(e, node, c_operator);
  if (known.of_constants)
    return with_known_bits(infix(e, node, c_operator), known_wholly(*known.holds, 1));
  std::vector<std::string> worked_out;
  for (const Value* operand : {&node.left(), &node.right()})
    if (!operand->is_simple()) worked_out.push_back(e.bracketed_cfragment(*operand));
  return outcome(node, worked_out, *known.holds);
}

Value compare(CEmitter& e, const Node& node, Relation relation, OperandClass operands) {
  if (operands == char_vector || operands == char_row)
    return plain_macro(e, node, text_macro(operands, relation.suffix));
  return comparison(e, node, relation.op, relation.c_operator);
}

Value strict_order(CEmitter& e, const Node& node, Relation relation) {
  return compare(e, node, relation, operand_class(node, relation.op, relation.c_operator));
}

// On BITS this is inclusion.
Value weak_order(CEmitter& e, const Node& node, Relation relation) {
  const OperandClass operands = operand_class(node, relation.op, relation.c_operator);
  if (operands != bits) return compare(e, node, relation, operands);
  if (std::optional<Value> outcome = self_comparison(e, node, relation.op)) return *outcome;
  return guarded_macro(e, node, concat("A_LB_", relation.suffix), adicops(relation.c_operator));
}

// Version 0, which only a BIOP gives, compares as C does.
Value equality(CEmitter& e, const Node& node, Relation relation, std::string_view compl_macro) {
  if (node.operator_number().version() == 0) {
    return comparison(e, node, relation.op, relation.c_operator);
  }
  const OperandClass operands = operand_class(node, relation.op, relation.c_operator);
  if (operands != complex) return compare(e, node, relation, operands);
  return node.primary(compl_macro_text(e, node, compl_macro, relation.c_operator, {}));
}

// Names are compared as addresses of no type, which gcc does not take for a slip where both stand
// for one variable, as an identity that names another makes them. A BIOP may compare other values.
Value identity_relation(CEmitter& e, const Node& node, bool negated) {
  const std::string_view c_operator = negated ? "!=" : "==";
  const Mode name = node.left().mode;
  if (!name.is_ref()) {
    return comparison(e, node, negated ? DyadicOp::ne : DyadicOp::eq, c_operator);
  }
  if (!e.modes.is_ref_fixed_row(name)) {
    const std::string left = e.bracketed_cfragment(node.left());
    return node.primary(concat("((void *)", left, c_operator, "(void *)",
                               e.bracketed_cfragment(node.right()), ')'));
  }
  const Value same = guarded_macro(
      e, node, e.modes.is_any_array(name) ? "A_RSTRUCTCOMP" : "A_VSTRUCTCOMP", c_operator);
  return negated ? node.expression("! " + e.cfragment(same)) : same;
}

// `op` is AND or OR.
// AND and OR of truth values evaluate both operands, so C's bitwise operator is meant, on the right
// operand as an int, since clang takes a bitwise operator between two of C's bool for a slip.
Value logical(CEmitter& e, const Node& node, DyadicOp op, std::string_view name,
              std::string_view c_operator) {
  const KnownBits left = known_bits(e, node.left()), right = known_bits(e, node.right());
  const KnownBits bits =
      op == DyadicOp::conjunction ? conjunction_bits(left, right) : disjunction_bits(left, right);
  if (operand_class(node, op, name) == boolean)
    return with_known_bits(node.primary(concat('(', e.bracketed_cfragment(node.left()), c_operator,
                                               "(int)", e.bracketed_cfragment(node.right()), ')')),
                           bits);
  return with_known_bits(node.primary(e.types.c_cast(node.mode) + dyadic_text(e, node, c_operator)),
                         bits);
}

Value shift(CEmitter& e, const Node& node, DyadicOp op, std::string_view name) {
  operand_class(node, op, name);
  return guarded_macro(e, node, concat("A_", name), name);
}

Value elem(CEmitter& e, const Node& node) {
  operand_class(node, DyadicOp::elem, "ELEM");
  const Mode word = node.right().mode;
  return node.macro("A_ELEM",
                    {e.make_temporary(node.left(), adicops("ELEM")), e.cfragment(node.right()),
                     e.types.c_cast(word), e.types.size_macro_name(word)});
}

}  // namespace

Value dyadic_dispatch(CEmitter& e, const Node& node) {
  const DyadicOp op = node.operator_number().dyadic();
  if (!fits_signature(e, node, op)) return misapplied_biop(e, node);
  switch (op) {
    case DyadicOp::plus: return plus(e, node);
    case DyadicOp::minus: return minus(e, node);
    case DyadicOp::times: return times(e, node);
    case DyadicOp::divide: return divide(e, node);
    case DyadicOp::over:
      operand_class(node, op, "OVER");
      return arithmetic(e, node, Arithmetic::over, "/");
    case DyadicOp::mod: return modulo(e, node);
    case DyadicOp::power: return power(e, node);
    case DyadicOp::i: return compl_constructor(e, node);
    case DyadicOp::upb: return bound_of_dimension(e, node, "upb");
    case DyadicOp::lwb: return bound_of_dimension(e, node, "lwb");
    case DyadicOp::lt: return strict_order(e, node, {op, "<", "LT"});
    case DyadicOp::gt: return strict_order(e, node, {op, ">", "GT"});
    case DyadicOp::le: return weak_order(e, node, {op, "<=", "LE"});
    case DyadicOp::ge: return weak_order(e, node, {op, ">=", "GE"});
    case DyadicOp::eq: return equality(e, node, {op, "==", "EQ"}, "EQ");
    case DyadicOp::ne: return equality(e, node, {op, "!=", "NE"}, "NEQ");
    case DyadicOp::is:
    case DyadicOp::isnt: return identity_relation(e, node, op == DyadicOp::isnt);
    // ANDTH and OREL are clauses, and come here only as BIOPs, whose versions are read as those
    // of AND and OR.
    case DyadicOp::andth:
    case DyadicOp::conjunction: return logical(e, node, DyadicOp::conjunction, "AND ", "&");
    case DyadicOp::orel:
    case DyadicOp::disjunction: return logical(e, node, DyadicOp::disjunction, "OR ", "|");
    case DyadicOp::shl: return shift(e, node, op, "SHL");
    case DyadicOp::shr: return shift(e, node, op, "SHR");
    case DyadicOp::elem: return elem(e, node);
    case DyadicOp::plusab:
    case DyadicOp::minusab:
    case DyadicOp::timesab:
    case DyadicOp::overab:
    case DyadicOp::modab:
    case DyadicOp::divab:
    case DyadicOp::plusto: return assigning_operator(e, node, op);
    case DyadicOp::cycle: break;  // No C is written for CYCLE.
  }
  return unknown_biop(e, node);
}

}  // namespace vantel::codegen
