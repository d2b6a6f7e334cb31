/*
 * Writes C that gives the rows within a value fresh elements, going down through the value by its
 * mode. Structs are taken field by field, unions by the member present at run time, and rows by
 * copying them and then treating their elements likewise.
 */
#include "quarvel/codegen/clauses/leaving_rows.h"

#include "quarvel/codegen/operators/node.h"
#include "quarvel/codegen/tracking/proven_loops.h"

namespace vantel::codegen {
namespace {

// The elements of a row that has just been copied lie side by side.
std::string element_count(const CEmitter& e, Mode row, const std::string& place) {
  if (e.modes.is_istruct(row)) return std::to_string(e.modes.element_count(row));
  return e.modes.is_any_vector(row) ? place + ".upb"
                                    : call_text(row_macro(e, row, "COUNT"), {place});
}

void move_elements(CEmitter& e, Mode row, const std::string& place) {
  // An istruct is not copied itself; only rows within its elements are.
  if (!e.modes.is_istruct(row)) {
    note_collection(e);
    Value source = fragment(row, no_flags, place);
    // The old descriptor is kept in a temporary, because the copy sets the place that it is read
    // from.
    e.write_statement(call_text(row_macro(e, row, "COPY"),
                                {e.make_temporary(source), place, element_type(e, row)}));
  }
  const Mode element = e.modes.element_mode(row);
  // The loop comes after the copy, so that it changes the new elements and not the old ones.
  if (!e.modes.is_dynamic_mode(element)) return;
  const std::string i = e.declare_temporary(int_mode, "element to move").name;
  e.levels.code(
      concat("for ( ", i, " = 0; ", i, " < ", element_count(e, row, place), "; ", i, "++ ) {"));
  move_rows_to_heap(e, element, concat(place, ".data[", i, ']'));
  e.levels.code("}");
}

void move_member(CEmitter& e, Mode united, const std::string& place) {
  int number = 0;
  for (Mode member : e.modes.member_modes(united)) {
    // Members without rows are counted too, so that the tag stays right: if only the second is
    // dynamic, the test is for mode 2 and the place is data.mode2.
    const std::string tag = std::to_string(++number);
    if (!e.modes.is_dynamic_mode(member)) continue;
    e.levels.code(concat("if ( ", place, ".mode == ", tag, " ) {"));
    move_rows_to_heap(e, member, concat(place, ".data.mode", tag));
    e.levels.code("}");
  }
}

}  // namespace

void move_rows_to_heap(CEmitter& e, Mode mode, const std::string& place) {
  if (!e.modes.is_dynamic_mode(mode) || e.modes.kind(mode) == ModeKind::straight) return;
  if (e.modes.is_union(mode)) return move_member(e, mode, place);
  // Whatever is left after unions and structs is taken to be a row, so both must be tested first.
  if (!e.modes.is_struct(mode)) return move_elements(e, mode, place);
  int number = 0;
  for (Mode field : e.modes.field_modes(mode))
    move_rows_to_heap(e, field, concat(place, '.', e.modes.field_c_name(mode, ++number)));
}

}  // namespace vantel::codegen
