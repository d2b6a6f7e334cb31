/*
 * Builds one ModeInfo for each mode and answers questions about modes from that table. The
 * constructor translates the front end's entries, then settles which modes are dynamic, then has
 * find_deflexed_modes sort them into classes; the later steps read the kinds and parts that the
 * first one stores. Lookups go through entry(), which checks the mode before it indexes. The text
 * functions find their words by adding distances to message numbers, so they depend on the order
 * of the modes, of ModeKind and of the messages.
 */
#include "quarvel/codegen/modes/mode_table.h"

#include <algorithm>

#include "quarvel/codegen/c_text.h"
#include "quarvel/codegen/modes/deflexing.h"
#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/records/match.h"

namespace vantel::codegen {
namespace {

constexpr Mode last_named_mode = mode_of(Family::complex, max_length);

// The front end nests a row of several dimensions one dimension at a time.
Mode innermost_element(const RowMode& row, const std::vector<ModeEntry>& entries) {
  Mode element = row.element;
  // Each pass goes one row deeper, so three dimensions take two passes. These are the front end's
  // entries, with mode 1 at position 0, hence the -1; std::get throws if an inner entry is not a
  // row.
  for (int d = 1; d < row.dimensions; ++d)
    element = std::get<RowMode>(entries[element.index() - 1]).element;
  return element;
}

ModeInfo struct_entry(const StructMode& structure) {
  ModeInfo info{ModeKind::struct_};
  for (const StructField& field : structure.fields) {
    info.members.push_back(field.mode);
    info.field_names.push_back(field.name);
  }
  return info;
}

ModeInfo initialise_mode(const ModeEntry& entry, const std::vector<ModeEntry>& entries) {
  using enum ModeKind;
  return match(
      entry,
      [](const StandardMode& m) {
        return ModeInfo{primitive, m.plain};
      },
      [](const UnionMode& m) { return ModeInfo{.kind = union_, .members = m.members}; },
      [](const ProcMode& m) {
        return ModeInfo{proc, m.result};
      },
      [](const ProcWithParametersMode& m) {
        // Filled by position: the 0 is the count, which a procedure does not use, and it must
        // stand there so that the parameters land in members.
        return ModeInfo{proc_with_parameters, m.result, 0, m.parameters};
      },
      [](const StructMode& m) { return struct_entry(m); },
      [](const IstructMode& m) {
        return ModeInfo{istruct, m.element, m.count};
      },
      [](const VectorMode& m) {
        return ModeInfo{m.flex ? flex_vector : vector, m.element, 1};
      },
      [&](const RowMode& m) {
        return ModeInfo{m.flex ? flex_array : array, innermost_element(m, entries), m.dimensions};
      },
      [](const StraightMode& m) {
        return ModeInfo{straight, m.base};
      },
      [](const ReplacedMode&) { return ModeInfo{}; },
      [](const PlaceholderMode&) -> ModeInfo { fatal_message(Message::invalid_mode_entry); });
}

// Settles whether a mode is dynamic, and says so.
bool finalise_mode(Mode m, std::vector<ModeInfo>& entries, std::vector<bool>& finalised) {
  if (m.is_ref()) return false;
  ModeInfo& info = entries[m.index()];
  if (finalised[m.index()]) return info.dynamic;
  // Marked before its parts are looked at, so a mode that comes back to itself reads the default
  // false instead of recursing without end.
  finalised[m.index()] = true;
  const auto is_dynamic = [&](Mode part) { return finalise_mode(part, entries, finalised); };
  if (info.kind == ModeKind::union_ || info.kind == ModeKind::struct_)
    return info.dynamic = std::any_of(info.members.begin(), info.members.end(), is_dynamic);
  if (info.kind == ModeKind::istruct) return info.dynamic = is_dynamic(info.mode);
  // Relies on the order of ModeKind: rows, vectors, their FLEX forms and STRAIGHT come last and
  // are dynamic, while primitives and procedures come before them and are not.
  return info.dynamic = info.kind >= ModeKind::array;
}

Message word_after(Message first, int distance) {
  return static_cast<Message>(static_cast<int>(first) + distance);
}

}  // namespace

ModeInfoTable::ModeInfoTable(const std::vector<ModeEntry>& entries, LengthNaming naming)
    : naming_(naming) {
  // An unset entry takes index 0, so that mode 1 lands at index 1; size() leaves it out of the
  // count.
  entries_.emplace_back();
  for (const ModeEntry& entry : entries) entries_.push_back(initialise_mode(entry, entries));
  // Copied before the dynamic flags are settled, so both modes have the kind and parts of vc_mode
  // when the next pass reaches them.
  entries_[xtype_mode.index()] = entries_[ytype_mode.index()] = entries_[vc_mode.index()];

  std::vector<bool> finalised(entries_.size());
  for (int i = 1; i <= size(); ++i) finalise_mode(Mode(i), entries_, finalised);
  find_deflexed_modes(entries_);
}

const ModeInfo& ModeInfoTable::entry(Mode m) const {
  ASSERT("MODES - mode is not in the table", m.number() >= 0 && m.index() <= size());
  return entries_[m.index()];
}

int ModeInfoTable::element_count(Mode m) const {
  ASSERT("istruct, row, or flex row mode", is_istruct(m) || is_any_array(m));
  return entry(m).count;
}

// A vector has to be answered here, since element_count asserts an istruct or an array.
int ModeInfoTable::dimensions(Mode m) const { return is_any_vector(m) ? 1 : element_count(m); }

const std::vector<Mode>& ModeInfoTable::member_modes(Mode united) const {
  ASSERT("union or procp mode", is_union(united));
  return entry(united).members;
}

const std::vector<Mode>& ModeInfoTable::parameter_modes(Mode procedure) const {
  ASSERT("MODES - proc info: non-REF mode", !procedure.is_ref());
  ASSERT("MODES - proc info: mode type is proc or procp", is_any_proc(procedure));
  return entry(procedure).members;
}

const std::vector<Mode>& ModeInfoTable::field_modes(Mode structure) const {
  ASSERT("MODES - struct field: mode is not a struct", is_struct(structure));
  return entry(structure).members;
}

std::string ModeInfoTable::field_c_name(Mode structure, int field) const {
  ASSERT("MODES - struct field: no such field",
         field >= 1 && field <= std::ssize(field_modes(structure)));
  return capitalised_name(entry(structure).field_names[field - 1]);
}

bool ModeInfoTable::is_structured_value(Mode m) const {
  // Among names, just a single REF to a fixed row counts, because such a name is a descriptor and
  // not a plain pointer.
  if (m.is_ref()) return is_ref_fixed_row(m);
  return is_row_or_vector(m) || is_union(m) || is_struct(m) || is_any_proc(m);
}

std::string ModeInfoTable::short_mode_name(Mode m) const {
  if (m.is_ref()) return message_text(Message::word_ref) + short_mode_name(m.referent());
  if (m > last_named_mode && kind(m) != ModeKind::primitive)
    return "MODE" + std::to_string(m.number());
  if (m == jump_mode) return "";
  return message_text(word_after(Message::word_void, m.number() - void_mode.number()), naming_);
}

std::string ModeInfoTable::short_mode_names(const std::vector<Mode>& modes) const {
  std::vector<std::string> names;
  for (Mode m : modes) names.push_back(short_mode_name(m));
  return join(names, ",") + message_text(Message::piece_close_parameters);
}

std::string ModeInfoTable::mode_to_text(Mode m) const {
  if (m.is_ref()) return message_text(Message::word_ref) + mode_to_text(m.referent());
  if (m <= last_named_mode || kind(m) == ModeKind::primitive) return short_mode_name(m);
  const ModeInfo& info = entry(m);
  // Must come before the distance is taken: unset stands before proc and would give a negative
  // one.
  if (info.kind == ModeKind::unset) return "?";

  // Counted from proc: proc gives 0, union_ 2 and array 5, so the message pieces must keep the
  // order of ModeKind.
  const int place = static_cast<int>(info.kind) - static_cast<int>(ModeKind::proc);
  std::string text = message_text(word_after(Message::piece_proc, place));
  // Parts are given by their short names, so a mode that contains itself still has a finite text.
  if (is_union(m) || is_struct(m)) return text + short_mode_names(info.members);
  if (is_proc_with_parameters(m)) text += short_mode_names(info.members);
  if (is_istruct(m)) text += std::to_string(info.count) + ' ';
  // Three dimensions give two commas; a vector gives none, as its count is 1.
  if (is_row_or_vector(m))
    text += std::string(info.count - 1, ',') + message_text(Message::word_close_row);
  return text + short_mode_name(info.mode);
}

Mode deref(Mode m) {
  if (!m.is_ref()) fatal_message(Message::deref_of_non_ref);
  return m.referent();
}

}  // namespace vantel::codegen
