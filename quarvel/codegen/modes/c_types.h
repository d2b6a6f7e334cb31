// The C types of modes. A standard mode has a name from the run-time header, and user mode n is
// "struct A68tn", alias "A68_n". Every type name ends in a blank, then one "*" for each REF.
#pragma once

#include <string>
#include <vector>

#include "quarvel/codegen/modes/mode_table.h"

namespace vantel::codegen {

class CTypes {
 public:
  // Without `result_pointers`, functions deliver even structured results as C values.
  CTypes(const ModeInfoTable& modes, bool result_pointers)
      : modes_(modes), result_pointers_(result_pointers) {}

  // "INT", "LBITS" and so on. Not every standard mode has one.
  std::string standard_c_name(Mode m) const;

  // The mode that, taken REF by REF, spells the C type of a value of mode `m`...
  Mode value_representation(Mode m) const;
  // ...and of a C variable that is the object named by a value of mode `m`.
  Mode object_representation(Mode m) const;
  // Equal for two modes exactly when their values have one C type.
  Mode canonical_representation(Mode m) const {
    return modes_.deflexed_mode(value_representation(m));
  }

  std::string c_plain_type(Mode m) const;  // Taken REF by REF.
  std::string c_value_type(Mode m) const { return c_plain_type(value_representation(m)); }
  std::string c_struct_type(Mode m) const;  // The same by its tag, so that it may be incomplete.
  std::string c_cast(Mode m) const { return '(' + c_value_type(m) + ')'; }
  std::string size_macro_name(Mode m) const { return "A_SZ_" + standard_c_name(m); }
  static std::string typedef_tag(Mode m) { return "A68t" + std::to_string(m.index()); }

  // Whether a function takes a pointer to the place for this result, and returns nothing.
  bool returns_through_pointer(Mode result) const {
    return result_pointers_ && modes_.is_structured_value(result);
  }

  // The C types of the parameters that the function of a procedure of this mode takes before its
  // nonlocals, the place for its result among them where it takes one; and the type it returns.
  std::vector<std::string> parameter_types(Mode procedure) const;
  std::string function_result_type(Mode procedure) const;
  // The line that follows a C member of this mode. Empty for most modes.
  std::string field_padding(Mode m);

 private:
  const ModeInfoTable& modes_;
  bool result_pointers_;
  int padding_count_ = 0;
};

}  // namespace vantel::codegen
