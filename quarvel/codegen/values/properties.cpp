/*
 * Answers questions about formulas and rows from their modes, operator numbers and symbol entries.
 * is_self_contained_formula relies on is_bound, so that a bound passes even though its operand is
 * a row. lies_side_by_side looks past the value to the declaration behind it.
 */
#include "quarvel/codegen/values/properties.h"

#include <algorithm>

#include "quarvel/codegen/emitter.h"

namespace vantel::codegen {

bool is_bound(const Operation& operation) {
  if (!operation.is_formula()) return false;
  const OperatorNumber op = operation.operator_number();
  if (op.is_biop()) return false;
  if (operation.op == TreeOp::monadic)
    return op.monadic() == MonadicOp::upb || op.monadic() == MonadicOp::lwb;
  return op.dyadic() == DyadicOp::upb || op.dyadic() == DyadicOp::lwb;
}

bool is_self_contained_formula(const CEmitter& e, const Operation& formula, Mode mode,
                               std::span<const Value> operands) {
  // The operator number is read without the is_formula() test that is_bound makes, so the caller
  // must pass a formula.
  if (formula.operator_number().is_biop()) return false;
  if (is_bound(formula)) return true;
  const auto plain = [&](Mode mode) { return e.modes.kind(mode) == ModeKind::primitive; };
  return plain(mode) &&
         std::ranges::all_of(operands, [&](const Value& operand) { return plain(operand.mode); });
}

// A row variable made by its own generator never gets another descriptor: an assignment copies the
// elements.
bool lies_side_by_side(const CEmitter& e, const Value& row) {
  const auto* id = row.as<IdentifierValue>();
  // The number is tested before it is used to look up the symbol entry.
  if (!id || !is_identifier_number(id->declaration_number) || !e.modes.is_any_array(row.mode))
    return false;
  const IdentifierInfo& info = e.symbols.id_info(id->declaration_number);
  return info.generated && e.modes.is_ref_fixed_row(info.mode);
}

}  // namespace vantel::codegen
