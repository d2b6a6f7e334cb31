// Finding and adding entries. The table is small and its entries get rewritten, so it has no index.
#include "quarvel/frontend/modes/mode_table.h"

#include <set>
#include <utility>

#include "quarvel/driver/records/match.h"
#include "quarvel/frontend/reporting/reporter.h"

namespace vantel::frontend {
namespace {

ModeEntry standard_entry(Mode mode) {
  if (mode == vc_mode) return VectorMode{char_mode, false};
  if (mode == rc_mode) return RowMode{char_mode, 1, false};
  const std::optional<Family> family = family_of(mode);
  // This also holds when there is no family, and the mode then stands for itself. A complex mode
  // goes on to become a structure of two reals of its own length.
  if (family != Family::complex) return StandardMode{family ? mode_of(*family) : mode};
  const Mode part = mode_of(Family::real, length_of(mode));
  return StructMode{
      {{part, message_text(Message::word_re)}, {part, message_text(Message::word_im)}}};
}

// Serves entries that are constant and those that are not.
template <class Entry, class Visit>
void visit_components(Entry& entry, Visit visit) {
  // Each kind is taken apart by the names of its members, so a new kind must use one of these
  // names for its components to be seen by the walks. The order matters to callers that use the
  // position of a component.
  match(entry, [&](auto& kind) {
    if constexpr (requires { kind.result; }) visit(kind.result);
    if constexpr (requires { kind.element; }) visit(kind.element);
    if constexpr (requires { kind.base; }) visit(kind.base);
    if constexpr (requires { kind.parameters; })
      for (auto& parameter : kind.parameters) visit(parameter);
    if constexpr (requires { kind.members; })
      for (auto& member : kind.members) visit(member);
    if constexpr (requires { kind.fields; })
      for (auto& field : kind.fields) visit(field.mode);
  });
}

}  // namespace

std::vector<Mode> components_of(const ModeEntry& entry) {
  std::vector<Mode> components;
  visit_components(entry, [&](Mode component) { components.push_back(component); });
  return components;
}

void for_each_component(ModeEntry& entry, const std::function<void(Mode&)>& visit) {
  visit_components(entry, std::cref(visit));
}

// Index 0 is left for no mode. The standard entries are appended in order without a search, so
// that each gets the number its mode constant already has.
ModeBuilder::ModeBuilder(Reporter& reporter) : reporter_(reporter), entries_(max_mode_index + 1) {
  for (int index = 1; index < first_user_mode.index(); ++index) append(standard_entry(Mode(index)));
}

std::vector<ModeEntry> ModeBuilder::entries() const {
  std::vector<ModeEntry> all;
  for (int index = 1; index <= count_; ++index) all.push_back(entries_[index].mde);
  return all;
}

Mode ModeBuilder::append(ModeEntry entry) {
  // Entry max_mode_index is the last there is, so the code below relies on abandon not returning.
  if (count_ == max_mode_index) reporter_.abandon(Message::too_many_modes);
  entries_[++count_] = {std::move(entry), {}, false};
  return newest();
}

// Comparing the component numbers is enough, without going deeper, because equal components
// already have equal numbers. The search starts at 1, so the lowest equal entry is found.
Mode ModeBuilder::find(ModeEntry entry) {
  for (int index = 1; index <= count_; ++index) {
    const ModeEntry& known = entries_[index].mde;
    if (known.index() == entry.index() && known == entry) return Mode(index);
  }
  return append(std::move(entry));
}

std::vector<Mode> ModeBuilder::flatten(const std::vector<Mode>& members) const {
  std::vector<Mode> flat;
  std::set<Mode> seen;
  // The stack is filled in reverse so that members come off in their written order. For A, UNION
  // (B, A), C it yields A, B, C: the inner members are pushed in place of the union, and the
  // second A is dropped.
  for (std::vector<Mode> pending(members.rbegin(), members.rend()); !pending.empty();) {
    const Mode member = pending.back();
    pending.pop_back();
    // Unions are entered in the set too, so one that contains itself is opened only once and the
    // loop ends.
    if (!seen.insert(member).second) continue;
    if (const auto* inner = as<UnionMode>(member))
      pending.insert(pending.end(), inner->members.rbegin(), inner->members.rend());
    else
      flat.push_back(member);
  }
  return flat;
}

Mode ModeBuilder::find_union_mode(const std::vector<Mode>& members) {
  return find(UnionMode{flatten(members)});
}

Mode ModeBuilder::find_proc_with_parameters_mode(Mode result, std::vector<Mode> parameters) {
  return find(ProcWithParametersMode{result, std::move(parameters)});
}

Mode ModeBuilder::find_proc_mode(Mode result) { return find(ProcMode{result}); }

Mode ModeBuilder::find_struct_mode(std::vector<StructField> fields) {
  return find(StructMode{std::move(fields)});
}

Mode ModeBuilder::find_istruct_mode(Mode element, int count) {
  return find(IstructMode{element, count});
}

Mode ModeBuilder::find_vector_mode(Mode element, bool flex) {
  return find(VectorMode{element, flex});
}

Mode ModeBuilder::find_array_mode(Mode innermost_element, int dimensions, bool flex) {
  Mode mode = innermost_element;
  // Builds from the inside out, with FLEX on the outermost entry only. For two dimensions with
  // flex, it finds a row with dimensions 1 and no FLEX, then one around it with dimensions 2 and
  // FLEX. With no dimensions the element itself comes back.
  for (int d = 1; d <= dimensions; ++d) mode = find(RowMode{mode, d, flex && d == dimensions});
  return mode;
}

Mode ModeBuilder::find_straight_mode(Mode base) { return find(StraightMode{base}); }

Mode ModeBuilder::assignment_mode(Mode mode) {
  return find_proc_with_parameters_mode(mode.ref(), {mode.ref(), mode});
}

Mode ModeBuilder::operator_mode(Mode left, Mode right, Mode result) {
  return left ? find_proc_with_parameters_mode(result, {left, right})
              : find_proc_with_parameters_mode(result, {right});
}

Mode ModeBuilder::generator_proc_mode(Mode mode) {
  // The result is normalised first, so forms of a mode that differ only in FLEX share one
  // generator mode.
  return find_proc_with_parameters_mode(normalise_mode(mode), {bool_mode});
}

}  // namespace vantel::frontend
