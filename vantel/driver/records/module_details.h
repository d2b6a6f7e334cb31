// What one module knows of another: the contents of a module information file. Names are held
// without the blanks that pad them in the file, so an empty name means none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantel {

inline constexpr std::size_t max_name_length = 32;

// The encoded interface of a module.
using SpecBytes = std::vector<std::uint8_t>;

// The C form of one kept declaration.
struct KeptCForm {
  std::string uname;
  bool macro = false;
  bool identity = false;
  bool c_function = false;  // Of a routine: it is global and needs no environment.
  bool anonymous = false;   // It holds the generator of a kept mode.
  bool needed_by_macro = false;
  std::string name;   // The "#define" line of a macro.
  std::string value;  // The C text that comes with an ALIEN.

  bool operator==(const KeptCForm&) const = default;
};

// One interface of a module. A DECS module has exactly one, under its own name.
struct ModuleSpec {
  std::string f;
  int no = 0;
  int nl = 0;
  int ng = 0;
  SpecBytes spec;
  std::string uname;
  std::int64_t change_time = 0;
  std::vector<KeptCForm> keep_list;

  bool operator==(const ModuleSpec&) const = default;
};

// The hole `f` of the module `n`. CONTEXT VOID has level 0 and no names.
struct ModuleContext {
  std::string n;
  std::string f;
  int level = 0;

  bool operator==(const ModuleContext&) const = default;
};

struct ModuleHeading {
  // Any other type is a program with that many holes.
  static constexpr int missing = -2;
  static constexpr int decs = -1;

  std::string name;
  ModuleContext l;  // The local context.
  ModuleContext g;  // The prelude context.
  int type = missing;

  bool operator==(const ModuleHeading&) const = default;
};

struct ModuleDetails {
  ModuleHeading heading;
  std::string uname;  // Names the module's initialiser in C.
  std::string lname;
  std::string gname;
  std::vector<ModuleSpec> specs;

  bool operator==(const ModuleDetails&) const = default;
};

// What a name stands for when a module is sought by it: the module itself, or something that a
// library module keeps.
enum class SoughtName { module, identifier, compound_operator, bold_word };

inline const ModuleSpec* find_spec(const ModuleDetails& module, std::string_view spec_name) {
  for (const ModuleSpec& spec : module.specs)
    if (spec.f == spec_name) return &spec;
  return nullptr;
}

}  // namespace vantel
