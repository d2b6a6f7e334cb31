// STRAIGHT values. One is a pointer to a structured object, the number of its parts, and a routine,
// made by the front end, that picks out one part and coerces it to the base mode.

#include "quarvel/codegen/operators/handlers.h"

namespace vantel::codegen {
namespace {

// The count is C text, worked out when the program runs for a vector or an array and a number
// fixed at translation for the rest. The object's text is repeated in it, so it must be cheap and
// free of side effects.
std::string part_count(const CEmitter& e, const Node& node, const std::string& object) {
  const Mode mode = node.left().mode;
  if (e.modes.is_any_vector(mode)) return object + ".upb";
  // Only the first dimension counts: bounds 3 and 7 give 7 - 3 + 1, five parts, and bounds 1 and 0
  // give none.
  if (e.modes.is_any_array(mode)) return concat(object, ".dim[0].upb -", object, ".dim[0].lwb +1");
  if (e.modes.is_istruct(mode)) return std::to_string(e.modes.element_count(mode));
  if (e.modes.is_struct(mode)) return std::to_string(node.param);
  ASSERT("OPERATORS - - straight; illegal OUT part of CASE", e.modes.is_union(mode));
  return "1";
}

}  // namespace

// The object is stored through a temporary first, so that its own text is evaluated once though
// the macro and the part count both refer to it.
Value straighten(CEmitter& e, const Node& node) {
  const Value& object = node.left();
  const bool is_pointer = e.types.value_representation(object.mode).is_ref();
  const Mode pointer_mode = is_pointer ? object.mode : e.modes.pointer_to(object.mode);
  const std::string pointer = e.declare_temporary(pointer_mode, "OPERATORS - prestraight").name;
  const std::string straight = e.declare_temporary(node.mode, "OPERATORS - straighten").name;

  // An object that is not itself a pointer is copied to the heap, and the block must be there
  // before the next statement stores into it.
  if (!is_pointer)
    e.write_statement(
        concat(pointer, " = ", call_text("A_HEAP", {e.types.c_value_type(object.mode)})));
  e.write_statement(concat(is_pointer ? "" : "* ", pointer, " = ", e.cfragment(object)));
  return node.expression(call_text(
      "A_OPSTRAIGHT",
      {pointer, e.cfragment(node.right()), part_count(e, node, bracket('*' + pointer)), straight}));
}

Value straight_index(CEmitter& e, const Node& node) {
  std::vector<std::string> arguments{
      e.cfragment(node.left()), e.cfragment(node.right()),
      e.declare_temporary(node.left().mode, "OPERATORS - straight index").name};
  // A result that C returns through a pointer needs a temporary to be written to, passed as the
  // last argument.
  if (!e.types.returns_through_pointer(node.mode)) return node.macro("A_STRINDEX", arguments);
  arguments.push_back(e.declare_temporary(node.mode, "OPERATORS - straight index result").name);
  return node.macro("A_STRINDEX_RTN", arguments);
}

}  // namespace vantel::codegen
