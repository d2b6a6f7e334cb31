// The code generator's view of the module's modes: what each is made of, which of them share a C
// type, and how they are shown to people. The table never changes once it is built.
//
// A name is a C pointer, with one exception that runs through the whole code generator: the name of
// a fixed (not FLEX) row or vector is just its descriptor, since that never changes.
#pragma once

#include <string>
#include <vector>

#include "quarvel/driver/messages.h"
#include "quarvel/driver/records/mode_entry.h"

namespace vantel::codegen {

// In the order of the message table's pieces of mode text.
enum class ModeKind {
  unset,
  primitive,
  proc,
  proc_with_parameters,
  union_,
  struct_,
  istruct,
  array,
  vector,
  flex_array,
  flex_vector,
  straight,
};

struct ModeInfo {
  ModeKind kind = ModeKind::unset;
  Mode mode;      // A result, an innermost element, a base, or the plain length of a primitive.
  int count = 0;  // Dimensions, or the elements of an istruct.
  std::vector<Mode> members;  // Of a union; or the parameters, or the modes of the fields.
  std::vector<std::string> field_names;
  Mode deflexed;
  bool dynamic = false;  // The size of an object is known only at run time.
};

class ModeInfoTable {
 public:
  // The entry of mode 1 comes first.
  ModeInfoTable(const std::vector<ModeEntry>& entries, LengthNaming naming);

  int size() const { return static_cast<int>(entries_.size()) - 1; }
  LengthNaming naming() const { return naming_; }

  // These look through any REFs.
  ModeKind kind(Mode m) const { return entry(m).kind; }
  bool is_struct(Mode m) const { return kind(m) == ModeKind::struct_; }
  bool is_union(Mode m) const { return kind(m) == ModeKind::union_; }
  bool is_istruct(Mode m) const { return kind(m) == ModeKind::istruct; }
  bool is_proc_with_parameters(Mode m) const { return kind(m) == ModeKind::proc_with_parameters; }
  bool is_any_proc(Mode m) const {
    return is_either(m, ModeKind::proc, ModeKind::proc_with_parameters);
  }
  bool is_any_vector(Mode m) const { return is_either(m, ModeKind::vector, ModeKind::flex_vector); }
  bool is_any_array(Mode m) const { return is_either(m, ModeKind::array, ModeKind::flex_array); }
  bool is_fixed_row(Mode m) const { return is_either(m, ModeKind::array, ModeKind::vector); }
  bool is_flex(Mode m) const { return is_either(m, ModeKind::flex_array, ModeKind::flex_vector); }
  bool is_row_or_vector(Mode m) const { return is_fixed_row(m) || is_flex(m); }

  Mode element_mode(Mode m) const { return entry(m).mode; }  // Or the base of a STRAIGHT.
  Mode result_mode(Mode procedure) const { return entry(procedure).mode; }
  int element_count(Mode m) const;  // Of an istruct.
  int dimensions(Mode m) const;     // 1 for a vector.
  const std::vector<Mode>& member_modes(Mode united) const;
  const std::vector<Mode>& parameter_modes(Mode procedure) const;  // Empty for a plain PROC.
  const std::vector<Mode>& field_modes(Mode structure) const;
  std::string field_c_name(Mode structure, int field) const;  // Fields count from 1.

  // These heed REFs.
  bool is_ref_fixed_row(Mode m) const { return m.ref_depth() == 1 && is_fixed_row(m); }
  bool is_ref_flex(Mode m) const { return m.ref_depth() == 1 && is_flex(m); }
  bool is_dynamic_mode(Mode m) const { return !m.is_ref() && entry(m).dynamic; }
  // Whether a function delivers it through a pointer, unless an option says otherwise.
  bool is_structured_value(Mode m) const;

  // The mode, with the same REFs, whose C type stands for all that differ from `m` only in FLEX.
  Mode deflexed_mode(Mode m) const { return entry(m).deflexed.ref(m.ref_depth()); }

  // The mode of a C pointer to an object that holds a value of mode `m`.
  Mode pointer_to(Mode m) const { return m.ref(!m.is_ref() && is_fixed_row(m) ? 2 : 1); }

  std::string short_mode_name(Mode m) const;
  std::string mode_to_text(Mode m) const;  // One level deep.

 private:
  const ModeInfo& entry(Mode m) const;
  bool is_either(Mode m, ModeKind a, ModeKind b) const { return kind(m) == a || kind(m) == b; }
  std::string short_mode_names(const std::vector<Mode>& modes) const;

  std::vector<ModeInfo> entries_;  // By index, from 0.
  LengthNaming naming_;
};

// One REF fewer. There must be one.
Mode deref(Mode m);

// The same length in another family.
constexpr Mode in_family(Family family, Mode m) { return mode_of(family, length_of(m)); }

}  // namespace vantel::codegen
