// What follows from a mode: its class, its forms with and without FLEX, and what it unwraps to.
// The walks here stop at every REF and PROC, and so never go round a cycle.
#include <utility>

#include "quarvel/frontend/modes/mode_table.h"

namespace vantel::frontend {

Mode ModeBuilder::innermost_element(Mode mode) const {
  if (const auto* vector = as<VectorMode>(mode)) return vector->element;
  if (const auto* istruct = as<IstructMode>(mode)) return istruct->element;
  const auto* row = as<RowMode>(mode);
  if (!row) return no_mode;
  // A row of n dimensions is a chain of n entries that count down to 1. The walk stops at 1 even
  // if the element is a row: two dimensions of [] INT give [] INT, not INT.
  return row->dimensions > 1 && as<RowMode>(row->element) ? innermost_element(row->element)
                                                          : row->element;
}

ModeClass ModeBuilder::mode_class(Mode mode) {
  using Rows = ModeClass::Rows;
  // REF modes must be answered before the memo, which belongs to the entry without its REFs.
  if (mode.is_ref() || as<ProcMode>(mode) || as<ProcWithParametersMode>(mode))
    return {Rows::none, true};
  // What these hold is not looked into, so they count as holding both rows and references.
  if (mode == xtype_mode || as<StraightMode>(mode)) return {Rows::nested, true};

  // The reference stays valid through the recursion, since entries_ never grows.
  std::optional<ModeClass>& memo = entries_[mode.index()].memo.mode_class;
  if (memo) return *memo;
  ModeClass result{as<RowMode>(mode) || as<VectorMode>(mode) ? Rows::flat : Rows::none};
  for (Mode component : components_of((*this)[mode])) {
    const ModeClass inner = mode_class(component);
    // Rows in a component make the whole nested. So a STRUCT with one flat row is nested, and so
    // is a row of two dimensions, whose component is a row.
    if (inner.has_rows()) result.rows = Rows::nested;
    if (inner.references) result.references = true;
  }
  memo = result;
  return result;
}

bool ModeBuilder::needs_copy_routine(Mode mode) {
  // A row of INT in two dimensions is nested but needs no routine, as its innermost element has no
  // rows. A STRUCT with a row field does need one.
  if (mode_class(mode).rows != ModeClass::Rows::nested) return false;
  // All the dimensions of a row are assigned at once, which also sees to any overlap.
  return !as<RowMode>(mode) || mode_class(innermost_element(mode)).has_rows();
}

int ModeBuilder::count_components(Mode mode) const {
  if (as<UnionMode>(mode)) return 1;
  if (const auto* structure = as<StructMode>(mode))
    return static_cast<int>(structure->fields.size());
  if (const auto* istruct = as<IstructMode>(mode)) return istruct->count;
  if (as<VectorMode>(mode)) return -1;
  // One dimension gives -2 and two give -3, which keeps rows apart from the -1 of a VECTOR.
  if (const auto* row = as<RowMode>(mode)) return -1 - row->dimensions;
  return 0;
}

// The mode with `component` applied to what it holds in place, and with or without FLEX before it.
Mode ModeBuilder::rebuild(Mode mode, bool flex, Mode (ModeBuilder::*component)(Mode)) {
  if (const auto* row = as<RowMode>(mode))
    return find_array_mode((this->*component)(innermost_element(mode)), row->dimensions, flex);
  if (const auto* vector = as<VectorMode>(mode))
    return find_vector_mode((this->*component)(vector->element), flex);
  if (!as<StructMode>(mode) && !as<IstructMode>(mode)) return mode;
  // The components are changed in a copy, so the entry in the table keeps its meaning and find
  // looks up the result.
  ModeEntry entry = (*this)[mode];
  for_each_component(entry, [&](Mode& inner) { inner = (this->*component)(inner); });
  return find(std::move(entry));
}

Mode ModeBuilder::normalise_mode(Mode mode) {
  if (!mode_class(mode).has_rows()) return mode;
  Mode& memo = entries_[mode.index()].memo.deflexed;
  // The memo is filled once; until then it is no mode, which tests as false.
  if (!memo) memo = rebuild(mode, false, &ModeBuilder::normalise_mode);
  return memo;
}

Mode ModeBuilder::flex_form(Mode mode) {
  if (!mode_class(mode).has_rows()) return mode;
  Mode& memo = entries_[mode.index()].memo.flex_form;
  if (!memo) memo = rebuild(mode, true, &ModeBuilder::flex_form);
  return memo;
}

Mode ModeBuilder::flex_mode(Mode mode) {
  if (const auto* row = as<RowMode>(mode))
    return find(RowMode{row->element, row->dimensions, true});
  if (const auto* vector = as<VectorMode>(mode)) return find_vector_mode(vector->element, true);
  return mode;
}

Mode ModeBuilder::base_mode(Mode mode) const {
  while (const auto* proc = as<ProcMode>(mode.without_refs())) mode = proc->result;
  return mode.is_ref() ? mode.without_refs().ref() : mode;
}

Mode ModeBuilder::strip_procs(Mode mode) { return normalise_mode(base_mode(mode).without_refs()); }

Mode ModeBuilder::unwrap_once(Mode mode) {
  // A REF may refer to a FLEX mode, but the value got by dereferencing it has none.
  if (mode.is_ref()) return normalise_mode(mode.referent());
  const auto* proc = as<ProcMode>(mode);
  return proc ? proc->result : no_mode;
}

}  // namespace vantel::frontend
