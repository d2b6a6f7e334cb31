// The table of modes. Every mode is found before it is added, so equal modes have equal numbers;
// only recursive ones are first entered twice and merged afterwards. No cycle in the table is ever
// left without a shield, which is why walks over modes end.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "quarvel/driver/records/mode_entry.h"

namespace vantel::frontend {

class Reporter;

// Stands in messages for the mode of a clause that has not been balanced.
inline constexpr Mode unknown_mode{-1};

// What the values of a mode hold, which decides how they are copied and how long they may live.
struct ModeClass {
  enum class Rows {
    none,
    flat,    // It is a row of one dimension, or a VECTOR, with no rows inside.
    nested,  // It has rows inside.
  };

  Rows rows = Rows::none;
  bool references = false;

  bool has_rows() const { return rows != Rows::none; }
  bool is_plain() const { return !has_rows() && !references; }
};

// The modes that an entry is made of, a result before its parameters.
std::vector<Mode> components_of(const ModeEntry& entry);
void for_each_component(ModeEntry& entry, const std::function<void(Mode&)>& visit);

// Says that the entry `from` has become the mode `to`.
struct Renumbering {
  Mode from;
  Mode to;

  void apply(Mode& mode) const {
    if (mode.without_refs() == from) mode = to.ref(mode.ref_depth());
  }
};

class ModeBuilder {
 public:
  explicit ModeBuilder(Reporter& reporter);

  int count() const { return count_; }
  Mode newest() const { return Mode(count_); }
  std::vector<ModeEntry> entries() const;

  // The entry of a mode without its REFs.
  const ModeEntry& operator[](Mode mode) const { return entries_[mode.index()].mde; }

  // Null for a mode of another kind, and so for every REF mode.
  template <class Kind>
  const Kind* as(Mode mode) const {
    return mode.is_ref() ? nullptr : std::get_if<Kind>(&(*this)[mode]);
  }

  // Each of these abandons the compilation if it needs an entry and the table is full.
  Mode find(ModeEntry entry);
  Mode find_union_mode(const std::vector<Mode>& members);  // Flattened, and each member once.
  Mode find_proc_with_parameters_mode(Mode result, std::vector<Mode> parameters);
  Mode find_proc_mode(Mode result);
  Mode find_struct_mode(std::vector<StructField> fields);
  Mode find_istruct_mode(Mode element, int count);
  Mode find_vector_mode(Mode element, bool flex = false);
  Mode find_array_mode(Mode innermost_element, int dimensions, bool flex = false);
  Mode find_straight_mode(Mode base);
  Mode assignment_mode(Mode mode);                         // PROC (REF m, m) REF m
  Mode operator_mode(Mode left, Mode right, Mode result);  // Monadic without a left operand.
  Mode generator_proc_mode(Mode mode);                     // PROC (BOOL) m

  // The element of a row of any dimensions, a VECTOR or an ISTRUCT; otherwise no mode.
  Mode innermost_element(Mode mode) const;

  ModeClass mode_class(Mode mode);
  bool needs_copy_routine(Mode mode);  // One operation cannot assign it.
  // How a value divides: the fields of a STRUCT, the elements of an ISTRUCT, 1 for a UNION, and
  // for a VECTOR or row, -1 less its dimensions, of which a VECTOR counts as having none.
  int count_components(Mode mode) const;

  Mode normalise_mode(Mode mode);   // The mode of a value: without any FLEX.
  Mode flex_mode(Mode mode);        // With FLEX before it, if it is a row or VECTOR.
  Mode flex_form(Mode mode);        // With FLEX before every row and VECTOR inside as well.
  Mode strip_procs(Mode mode);      // The value left by dereferencing and deproceduring to the end.
  Mode base_mode(Mode mode) const;  // The same, but a last REF stays.
  Mode unwrap_once(Mode mode);      // One step of that; no mode when there is none to take.

  // The rest is for entering recursive modes, from a MODE declaration or another module. It changes
  // the entries from `first` on, which no earlier entry names.

  Mode append(ModeEntry entry);
  void drop_newest();
  void drop_replaced_tail(Mode first);
  void replace(Renumbering change, Mode first);
  // Gives an entry the place of one that is not needed.
  void move(Renumbering change, Mode first);
  // Deflexes what stands for a value, and flattens unions, where a placeholder stood in the way.
  void settle(Mode first);
  // Replaces each entry that is equivalent to another one.
  std::vector<Renumbering> merge_equivalent(Mode first);
  // Whether every way from the mode back to itself is shielded.
  bool mode_well_formed(Mode mode) const;

  // Says that code already put may name the entries above `old_count`, so they keep their numbers.
  void pin_above(int old_count);
  bool is_pinned(Mode mode) const { return entries_[mode.index()].pinned; }

 private:
  struct Memo {
    std::optional<ModeClass> mode_class;
    Mode deflexed;
    Mode flex_form;
  };

  struct Entry {
    ModeEntry mde = ReplacedMode{fault_mode};
    Memo memo;
    bool pinned = false;
  };

  std::vector<Mode> flatten(const std::vector<Mode>& members) const;
  Mode rebuild(Mode mode, bool flex, Mode (ModeBuilder::*component)(Mode));
  void forget_memos();

  Reporter& reporter_;
  std::vector<Entry> entries_;  // Of full size from the start, so entries never move.
  int count_ = 0;
};

}  // namespace vantel::frontend
