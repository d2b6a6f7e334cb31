// Putting modules on the compile list and programs on the linking list.
//
// With `auto_link` on, marking a module also marks for linking every program that needs it, and
// with `auto_version` on, marking a program for linking brings its version module up to date.
#pragma once

#include <string>
#include <string_view>

#include "tessary/database/project.h"
#include "tessary/engine/lists.h"

namespace kv {

// The marks made by one command.
class Marker {
 public:
  explicit Marker(Project& project) : project_(project), states_(project.modules) {}

  void mark_one_module(ModuleRecord& module, std::string_view status);
  void mark_program_for_link(ModuleRecord& program);

  // Keeps the automatic marking from reaching a module, or passing through it.
  void exclude(const ModuleRecord& module) { states_[module] = State::settled; }

  // Marks the programs that need the modules marked so far.
  void mark_auto_links();

 private:
  enum class State { untouched, marked, settled };

  Project& project_;
  PerModule<State> states_;
};

enum class Report { silently, aloud };

// Whether the module has a source, and `star` holds for the module's own star characters.
bool check_compilable(Project& project, ModuleRecord& module, StarPair star, Report report);

// COMPILE, CC and TRANSLATE: the named modules or, after the question, all of them.
void mark_modules(Project& project, const std::string& question, const Names& names,
                  std::string_view status);

// LINK: the named programs, or all of them.
void link_marker(Project& project, const Names& names);

// What has to be compiled again because of the named modules.
enum class SpecChange {
  compatible,    // Their direct users.
  incompatible,  // Everything that depends on them.
  rebuild,       // They themselves, and everything that they depend on.
};
void spec_change(Project& project, const Names& names, SpecChange change);

}  // namespace kv
