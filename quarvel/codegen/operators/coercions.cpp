// Dereferencing, voiding and widening, and the values NIL, SKIP and the vacuum, which take on
// whatever mode is asked of them.

#include <optional>

#include "quarvel/codegen/operators/evaluation.h"
#include "quarvel/codegen/operators/handlers.h"
#include "quarvel/codegen/operators/standard.h"

namespace vantel::codegen {
namespace {

bool is_operation(const Value& value) {
  return value.is_tree(TreeOp::dyadic) || value.is_tree(TreeOp::assign) ||
         (value.is_tree(TreeOp::call) &&
          value.as<OperatorTree>()->call_kind() == CallKind::declared_operator);
}

// A call, or an operation that yields a name, may well be written for its effect alone.
std::optional<Message> voiding_warning(const CEmitter& e, const Value& value) {
  const bool operation = is_operation(value);
  if (value.mode == skip_mode || (operation ? value.mode.is_ref() : value.is_tree(TreeOp::call)))
    return std::nullopt;
  if (operation && value.mode == bool_mode) return Message::bool_voided;
  return e.modes.is_proc_with_parameters(value.mode) ? Message::proc_with_parameters_voided
                                                     : Message::result_voided_here;
}

}  // namespace

Value dereference(CEmitter& e, const Node& node) {
  Value& name = node.operand();
  if (name.flags.has(ValueFlag::assignment))
    return {node.mode, name.flags.without(ValueFlag::assignment) | ValueFlag::assigned_value,
            std::move(name.form)};
  if (name.is_identifier_or_temporary() || e.modes.is_ref_fixed_row(name.mode))
    return {node.mode, name.flags, std::move(name.form)};
  return node.primary(concat("(*", e.followed_name(name), ')'));
}

// What is left of a voided value once it has been worked out. A value that is only read need not be
// written at all, and C would warn of an unused result anywhere but on a call or an assignment.
Value void_value(CEmitter& e, const Node& node) {
  Value& value = node.operand();
  const std::optional<Message> warning = voiding_warning(e, value);
  const bool is_call = value.is_tree(TreeOp::call);
  value.flags |= ValueFlag::as_expression | ValueFlag::voided;
  evaluate(e, value);
  if (warning) e.driver.diagnostics.warning_message(*warning);
  if (value.is<IdentifierValue>() || value.is<SpecialValue>() || e.is_fixed(value))
    return {void_mode, no_flags, SpecialValue::skip};
  if (is_call || value.flags.has(ValueFlag::assignment))
    return fragment(void_mode, no_flags, e.cfragment(value));
  return fragment(void_mode, no_flags, "(void)" + e.bracketed_cfragment(value));
}

Value int_to_real(CEmitter& e, const Node& node) {
  return node.expression(cast_text(e, node.mode, node.operand()));
}

Value real_to_compl(CEmitter& e, const Node& node) {
  return node.expression(
      call_text("A_COMPL_RC", {compl_like(e, node.mode), e.cfragment(node.operand())}));
}

Value bits_to_row_bool(CEmitter& e, const Node& node) {
  const Value& bits = node.operand();
  ASSERT("OPERATORS - bits -> row bool :invalid operand for BITS",
         family_of(bits.mode) == Family::bits);
  const std::string type = e.types.standard_c_name(bits.mode);
  const std::string length = type.substr(0, type.find("BITS"));
  return node.macro(
      concat("A_W", length, "BVB"),
      {e.declare_temporary(node.mode, "OPERATORS - bits -> row bool").name, e.cfragment(bits)});
}

Value nil_to_mode(CEmitter& e, const Node& node) {
  if (e.modes.is_ref_fixed_row(node.mode))
    return fragment(node.mode, ValueFlag::nil,
                    vacuum_text(e, node.mode, "OPERATORS - nil -> mode"));
  return fragment(node.mode, ValueFlag::nil | ValueFlag::literal,
                  cast_text(e, node.mode, node.operand()));
}

// Any value would do, provided that it is safe to read and to copy.
Value skip_to_mode(CEmitter& e, const Node& node) {
  Temporary value = e.declare_temporary(node.mode, "OPERATORS - skip to mode", "{0}");
  if (!value.mode.is_ref() && e.modes.is_any_array(value.mode))
    e.write_statement(call_text(row_macro(e, value.mode, "VAC"), {value.name}));
  return {node.mode, no_flags, std::move(value)};
}

Value vacuum(CEmitter& e, const Node& node) {
  ASSERT("OPERATORS - vacuum: operand isnt nse(EMPTY)",
         node.operand().is_special(SpecialValue::empty));
  return node.primary(vacuum_text(e, node.mode, "OPERATORS - vacuum"));
}

}  // namespace vantel::codegen
