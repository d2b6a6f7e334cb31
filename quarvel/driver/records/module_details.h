// What one module knows of another: the contents of a module information file. Names are held
// without the blanks that pad them in the file, so an empty name means none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quarvel/driver/messages.h"

namespace vantel {

inline constexpr std::size_t max_name_length = 32;

// The settings of a translation on which the C of a module's users depends: how its lengths are
// named, which gives the C types of LONG and SHORT modes in its spec, and how its functions deliver
// structured results. The options that set them say so where they are read.
struct InterfaceOptions {
  LengthNaming length_naming = LengthNaming::short_raises;
  bool return_structs = true;  // Through a pointer parameter. The option of this name clears it.

  bool operator==(const InterfaceOptions&) const = default;
};

// The encoded interface of a module.
using SpecBytes = std::vector<std::uint8_t>;

// The C form of one kept declaration.
struct KeptCForm {
  std::string unique_name;
  bool macro = false;
  bool identity = false;
  bool c_function = false;  // Of a routine: it is global and needs no environment.
  bool anonymous = false;   // It holds the generator of a kept mode.
  bool needed_by_macro = false;
  std::string definition_text;  // The "#define" line of a macro.
  std::string alien_text;       // The C text that comes with an ALIEN.

  bool operator==(const KeptCForm&) const = default;
};

// One interface of a module. A DECS module has exactly one, under its own name.
struct ModuleSpec {
  std::string name;
  int number = 0;
  int local_level = 0;
  int prelude_level = 0;
  SpecBytes encoded;
  std::string unique_name;
  std::int64_t change_time = 0;
  std::vector<KeptCForm> kept;

  bool operator==(const ModuleSpec&) const = default;
};

// The hole `hole` of the module `module`. CONTEXT VOID has level 0 and no names.
struct ModuleContext {
  std::string module;
  std::string hole;
  int level = 0;

  bool operator==(const ModuleContext&) const = default;
};

struct ModuleHeading {
  // Any other type is a program with that many holes.
  static constexpr int missing = -2;
  static constexpr int decs = -1;

  std::string name;
  ModuleContext local;    // The local context.
  ModuleContext prelude;  // The prelude context.
  int type = missing;

  bool operator==(const ModuleHeading&) const = default;
};

struct ModuleDetails {
  ModuleHeading heading;
  std::string unique_name;  // Names the module's initialiser in C.
  std::string local_unique_name;
  std::string prelude_unique_name;
  // How its C was made. Unknown for the information of a module that is older than the record.
  std::optional<InterfaceOptions> interface;
  std::vector<ModuleSpec> specs;

  bool operator==(const ModuleDetails&) const = default;
};

// What a name stands for when a module is sought by it: the module itself, or something that a
// library module keeps.
enum class SoughtName { module, identifier, compound_operator, bold_word };

inline const ModuleSpec* find_spec(const ModuleDetails& module, std::string_view spec_name) {
  for (const ModuleSpec& spec : module.specs)
    if (spec.name == spec_name) return &spec;
  return nullptr;
}

}  // namespace vantel
