// The coercions that make rows. Rowing a name gives a descriptor of the named object itself. A
// value has no lasting place, so the "H" macros first copy it to the heap; static data has one, and
// gets a static descriptor too.

#include "quarvel/codegen/operators/handlers.h"

namespace vantel::codegen {
namespace {

bool is_nil(const Value& value) { return value.flags.has(ValueFlag::nil); }
bool is_static_data(const Value& value) { return value.flags.has(ValueFlag::literal); }

// Declares the descriptor under a fresh name and returns just that name, so the data is neither
// copied nor given a temporary.
Value static_descriptor(CEmitter& e, const Node& node, std::string_view macro,
                        const std::string& counts) {
  const std::string name = e.driver.names.next_unique_name();
  e.levels.declaration(call_text(
      macro, {e.types.c_value_type(node.mode), name, e.cfragment(node.operand()), counts}));
  return node.primary(name);
}

// The element counts of istructs nested `depth` deep.
std::string counts_text(const CEmitter& e, Mode istruct, int depth) {
  // Goes inwards one level for each dimension, outermost count first. An istruct of 2 istructs of
  // 3 elements gives "2, 3" at depth 2, and "2" at depth 1.
  std::vector<std::string> counts;
  for (; depth > 0; --depth, istruct = e.modes.element_mode(istruct))
    counts.push_back(std::to_string(e.modes.element_count(istruct)));
  return join(counts, ", ");
}

}  // namespace

Value scalar_to_row(CEmitter& e, const Node& node) {
  constexpr std::string_view purpose = "OPERATORS - scalar -> [] or VEC[]";
  const Value& element = node.operand();
  // A nil has no object to describe, so it becomes a row without elements.
  if (is_nil(element)) return node.expression(vacuum_text(e, node.mode, purpose));
  // A name is rowed where its object lies. The name of a fixed row or vector is the exception: it
  // is itself a descriptor without a lasting place, so it takes the copying macro even though the
  // result is a name.
  const bool in_place = node.mode.is_ref() && !e.modes.is_ref_fixed_row(element.mode);
  if (in_place) e.levels.note_rowed_name();
  return node.macro(
      concat(in_place ? "A_" : "A_H", e.modes.is_any_vector(node.mode) ? "VEC" : "ARR"),
      {e.declare_temporary(node.mode, purpose).name, e.cfragment(element),
       e.types.c_value_type(element.mode)});
}

Value vector_to_row(CEmitter& e, const Node& node) {
  return node.macro("A_VECARR", {descriptor_text(e, node.operand(), CEmitter::default_purpose),
                                 e.declare_temporary(node.mode, "OPERATORS - vector -> row").name});
}

Value add_dimension(CEmitter& e, const Node& node) {
  constexpr std::string_view purpose = "OPERATORS - rows -> row rows";
  Value& row = node.operand();
  // The result keeps the nil flag, so adding yet another dimension comes back to this line and
  // again gives a row without elements.
  if (is_nil(row)) return fragment(node.mode, ValueFlag::nil, vacuum_text(e, node.mode, purpose));
  const int dimensions = e.modes.dimensions(row.mode);
  // The check is on the result, not on the operand. From 2 dimensions it tests 3 and goes on to
  // A_ARR23, the macro for every count other than 1.
  check_dimensions(dimensions + 1);
  return node.expression(
      call_text(dimensions == 1 ? "A_ARR12" : "A_ARR23",
                {descriptor_text(e, row, purpose), e.declare_temporary(node.mode, purpose).name}));
}

Value istruct_to_vector(CEmitter& e, const Node& node) {
  constexpr std::string_view purpose = "OPERATORS - istruct -> vector";
  Value& istruct = node.operand();
  const std::string count = counts_text(e, istruct.mode, 1);
  // Nil is kept out even if it is flagged as a literal, as there is no data for a static
  // descriptor to point at.
  if (is_static_data(istruct) && !is_nil(istruct))
    return static_descriptor(e, node, "A_GISVEC", count);
  // Only a name is noted. A value is copied to the heap by A_HISVEC, and its descriptor does not
  // refer to the original.
  if (istruct.mode.is_ref()) e.levels.note_rowed_name();
  return node.macro(istruct.mode.is_ref() ? "A_ISVEC" : "A_HISVEC",
                    {e.declare_temporary(node.mode, purpose).name,
                     e.make_temporary(istruct, purpose), count, element_type(e, istruct.mode)});
}

Value istruct_to_row(CEmitter& e, const Node& node) {
  constexpr std::string_view purpose = "OPERATORS - istruct to row";
  Value& istruct = node.operand();
  const int dimensions = e.modes.dimensions(node.mode);
  check_dimensions(dimensions);
  const std::string counts = counts_text(e, istruct.mode, dimensions);
  if (is_static_data(istruct) && !is_nil(istruct))
    return static_descriptor(e, node, "A_GISARR", counts);
  if (node.mode.is_ref()) e.levels.note_rowed_name();
  // The dimensions are part of the macro's name, and the counts come last because their number
  // varies with them. Two dimensions of a name give A_IS2ARR with two counts at the end.
  return node.macro(
      concat(node.mode.is_ref() ? "A_IS" : "A_HIS", std::to_string(dimensions), "ARR"),
      {e.declare_temporary(node.mode, purpose).name, e.make_temporary(istruct, purpose),
       element_type(e, istruct.mode), counts});
}

Value scalar_to_istruct(CEmitter& e, const Node& node) {
  constexpr std::string_view purpose = "OPERATORS - mode -> struct 1 mode";
  const Value& element = node.operand();
  // A value has no object that could be seen as an istruct, so a temporary of the new mode is
  // declared to hold it.
  if (!node.mode.is_ref())
    return node.macro("A_IS", {e.declare_temporary(node.mode, purpose).name, e.cfragment(element)});

  // An object already is an istruct of one such object; but a descriptor must be given a place.
  if (!e.modes.is_ref_fixed_row(element.mode))
    return node.expression(cast_text(e, node.mode, element));
  return node.expression(e.types.c_cast(node.mode) + call_text("A_BOX", {e.cfragment(element)}));
}

}  // namespace vantel::codegen
