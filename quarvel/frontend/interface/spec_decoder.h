// Reads a spec into records, with its modes still numbered as the spec numbers them. Whatever it
// gives is complete: every mode that is named has an entry, and every entry is of a possible form.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quarvel/driver/records/mode_entry.h"
#include "quarvel/driver/records/module_details.h"

namespace vantel::frontend {

// In a spec the standard modes keep their numbers, and the others count from here.
inline constexpr int first_spec_mode = 100;

struct SpecDeclaration {
  enum class Kind { identifier, indication, operator_ };

  Kind kind = Kind::identifier;
  std::string name;
  Mode mode;  // The result of an operator.
  Mode left;
  Mode right;
  int priority = 0;
  std::optional<int> biop;
  bool has_generator = false;
};

struct DecodedSpec {
  std::vector<ModeEntry> modes;  // From first_spec_mode on.
  std::vector<SpecDeclaration> declarations;
};

DecodedSpec decode_spec(const SpecBytes& spec);

[[noreturn]] void reject_spec();

}  // namespace vantel::frontend
