/*
 * Builds the values that handlers return. A text becomes a fragment of the node's mode that
 * carries on the side effects of its operands, while an assignment may instead be written out at
 * once as a statement. The free functions make the pieces of C that such texts are put together
 * from.
 */
#include "quarvel/codegen/operators/node.h"

namespace vantel::codegen {

ValueFlags Node::side_effects() const {
  ValueFlags flags;
  for (const Value& value : operands) flags |= value.flags & ValueFlag::side_effects;
  return flags;
}

Value Node::primary(std::string text) const {
  return fragment(mode, side_effects() | ValueFlag::primary, std::move(text));
}

Value Node::expression(std::string text) const {
  return fragment(mode, side_effects(), std::move(text));
}

Value Node::assignment(CEmitter& e, const Value& destination, std::string text) const {
  if (as_expression) {
    ++e.embedded_assignments;
    return fragment(mode, ValueFlag::assignment | ValueFlag::side_effects, std::move(text));
  }
  e.write_statement(text);
  // The statement is already written, so the result is the destination's own form. Returning the
  // text again would assign twice.
  return {mode, (destination.flags & ValueFlag::non_local) | side_effects(), destination.form};
}

std::string descriptor_text(CEmitter& e, Value& row, std::string_view purpose) {
  // Such a name points to its descriptor, so the temporary holds the name and is dereferenced.
  if (e.modes.is_ref_flex(row.mode)) return '*' + e.make_temporary(row);
  e.make_temporary(row, purpose);
  return e.descriptor_fields(row);
}

std::string dimension_text(std::string_view descriptor, int dimension) {
  return concat(descriptor, ".dim[", std::to_string(dimension), ']');
}

std::string cast_text(CEmitter& e, Mode mode, const Value& value) {
  return e.types.c_cast(mode) + e.bracketed_cfragment(value);
}

std::string element_type(const CEmitter& e, Mode row) {
  return e.types.c_value_type(e.modes.element_mode(row));
}

std::string vacuum_text(CEmitter& e, Mode row, std::string_view purpose) {
  ASSERT(concat(purpose, ": mode of isnt [] or VEC[]"), e.modes.is_row_or_vector(row));
  return call_text(row_macro(e, row, "VAC"), {e.declare_temporary(row, purpose).name});
}

}  // namespace vantel::codegen
