// The assigning operators: +:= and its like. Each changes a variable and yields its name.

#include "quarvel/codegen/operators/standard.h"

namespace vantel::codegen {
namespace {

using enum OperandClass;

std::string compound_text(CEmitter& e, const Node& node, std::string_view c_operator) {
  // Made in a statement of its own, since C++ does not fix the order in which a call's arguments
  // are worked out.
  const std::string variable = e.variable_text(node.left());
  return concat(variable, c_operator, e.bracketed_cfragment(node.right()));
}

std::string macro_text(CEmitter& e, const Node& node, std::string_view macro) {
  return call_text(macro, {e.variable_text(node.left()), e.cfragment(node.right())});
}

// `spares` are the modes of the spares that the macro for COMPL takes.
std::string update_text(CEmitter& e, const Node& node, DyadicOp op, std::string_view name,
                        std::string_view c_operator, std::initializer_list<Mode> spares = {}) {
  const OperandClass operands = operand_class(node, op, name);
  // Integers and reals become a C compound assignment; the other classes go through macros, and
  // the spares reach just the one for COMPL.
  if (operands == integer || operands == real) return compound_text(e, node, c_operator);
  if (operands == complex) return compl_macro_text(e, node, name, name, spares);
  return macro_text(e, node, text_macro(operands, name));
}

// PLUSTO, whose destination is on its right; it is moved to the left, like the others'.
std::string prefix_text(CEmitter& e, const Node& node) {
  // Done first, since the checks and the text below expect the destination on the left. The node
  // stays swapped afterwards.
  std::swap(node.left(), node.right());
  const OperandClass operands = operand_class(node, DyadicOp::plusto, "PLUSTO");
  const Mode destination = node.left().mode;
  const Mode source = node.right().mode;
  const auto fits = [&](Mode m) {
    return operands == char_vector ? e.modes.is_any_vector(m) : e.modes.is_any_array(m);
  };
  // The destination must be a single REF to a FLEX row and the source a row without REF, both
  // vectors or both arrays.
  ASSERT(adicops(operands == char_vector ? "PLUSTOv1: mode isnt vec[]char,flex vec[]char"
                                         : "PLUSTOv2: mode isnt []char,flex []char"),
         e.modes.is_ref_flex(destination) && fits(destination) && !source.is_ref() && fits(source));
  return macro_text(e, node, text_macro(operands, "TOPLUS"));
}

std::string assigning_text(CEmitter& e, const Node& node, DyadicOp op) {
  const Mode value = node.mode.without_refs();
  switch (op) {
    case DyadicOp::plusab:
      if (operand_class(node, op, "PLUSAB") == char_vector) {
        // An empty text from growth_text means that the general macro is used instead.
        if (std::string text = growth_text(e, node); !text.empty()) return text;
      }
      return update_text(e, node, op, "PLUSAB", "+=");
    case DyadicOp::minusab: return update_text(e, node, op, "MINUSAB", "-=");
    case DyadicOp::timesab: return update_text(e, node, op, "TIMESAB", "*=", {value});
    case DyadicOp::overab:
      hold_zero_divisor(e, node.right());
      return update_text(e, node, op, "OVERAB", "/=");
    case DyadicOp::divab:
      // Division of COMPL takes two spares: one of the value's own mode and one REAL of the same
      // length.
      return update_text(e, node, op, "DIVAB", "/=", {value, in_family(Family::real, value)});
    // The macro is the same whatever the operand class, so the result of operand_class is not
    // used.
    case DyadicOp::modab: operand_class(node, op, "MODAB"); return macro_text(e, node, "A_MODAB");
    default: return prefix_text(e, node);  // Only PLUSTO is left of the assigning operators.
  }
}

}  // namespace

Value assigning_operator(CEmitter& e, const Node& node, DyadicOp op) {
  // The text must be made before node.left() is read, because PLUSTO swaps the operands on the
  // way; until then its destination is on the right.
  std::string text = assigning_text(e, node, op);
  return node.assignment(e, node.left(), std::move(text));
}

}  // namespace vantel::codegen
