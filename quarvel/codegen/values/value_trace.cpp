/*
 * Describes values as text for traces. print_value writes one value as its mode followed by the
 * words that extra_text chooses for its form. traced_value starts traced_tree at depth 0, which
 * puts that text in a node and then descends into the operands of an operator tree, so the result
 * has the shape of the tree.
 */
#include "quarvel/codegen/values/value_trace.h"

#include <cstdio>

#include "quarvel/driver/records/match.h"

namespace vantel::codegen {
namespace {

// The operands of a deeper tree are left out.
constexpr int max_traced_depth = 500;

// The cases come from operations.def, so an operator listed there is named without a change here.
// A value with no case gives "SPARE".
std::string_view tree_operator_name(TreeOp op) {
  // clang-format off
  switch (op) {
#define TREE_OP(name, number, traced) case TreeOp::name: return traced;
#include "quarvel/driver/records/operations.def"
  }
  // clang-format on
  return "SPARE";
}

std::string constant_text(int value) {
  constexpr int digits = 24;
  // sizeof counts the terminating null, so there is room for 10 characters of heading, 24 digits
  // and the null.
  char text[sizeof "constant: " + digits];
  // The cast shows a negative value by its unsigned bit pattern. 31 gives 22 zeros and "1f".
  std::snprintf(text, sizeof text, "constant: %0*x", digits, static_cast<unsigned>(value));
  return text;
}

std::string special_value_word(SpecialValue special) {
  if (special == SpecialValue::empty) return "empty or vac";
  return special == SpecialValue::skip ? "skip" : "nil";
}

std::string extra_text(Symbols& symbols, const ValueForm& extra) {
  return match(
      extra, [](const Empty&) { return std::string("EMPTY"); },
      [](const Constant& constant) { return constant_text(constant.value); },
      [&](const IdentifierValue& id) {
        return "identifier: " + symbols.declaration_name(id.declaration_number);
      },
      [&](const RoutineValue& routine) {
        return concat(" routineinfo: ", symbols.declaration_name(routine.declaration_number), '(',
                      std::to_string(routine.declaration_number), ')');
      },
      [&](const Label& label) {
        // A label's number is shifted by label_base to become a declaration number.
        return "label: " + symbols.declaration_name(label_base + label.number);
      },
      [](const Temporary& temporary) { return "temporary: " + temporary.name; },
      [](const Fragment& ready) { return "cfragment: " + ready.text; },
      [](const SpecialValue& special) { return special_value_word(special); },
      [](const HeldClause&) { return std::string("held clause"); },
      [](const OperatorTree& tree) {
        return concat(" ( ", tree_operator_name(tree.op),
                      ", no ops: ", std::to_string(tree.operands.size()),
                      ", param: ", std::to_string(tree.param), " )");
      });
}

// The operand pushed last is shown first.
TracedValue traced_tree(const CEmitter& e, const Value& value, int depth) {
  TracedValue traced{print_value(e, value)};
  // A tree at depth 500 is still shown, but without its operands, which bounds the recursion.
  if (const auto* tree = value.as<OperatorTree>(); tree && depth < max_traced_depth)
    for (auto operand = tree->operands.rbegin(); operand != tree->operands.rend(); ++operand)
      traced.operands.push_back(traced_tree(e, *operand, depth + 1));
  return traced;
}

}  // namespace

std::string print_value(const CEmitter& e, const Value& value) {
  return concat("( ", e.modes.mode_to_text(value.mode), ", ", extra_text(e.symbols, value.form),
                " )");
}

TracedValue traced_value(const CEmitter& e, const Value& value) { return traced_tree(e, value, 0); }

}  // namespace vantel::codegen
