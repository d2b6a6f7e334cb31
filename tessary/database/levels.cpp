#include "tessary/database/levels.h"

#include <algorithm>

#include "tessary/failure.h"

namespace kv {
namespace {

Links every_variant(const ModuleList& modules) {
  Links variants;
  for (ModuleRecord* module : modules) variants.push_back({module, module->star});
  return variants;
}

// Gives level 1 to every module that takes part, and level 0 to the rest.
std::vector<ModuleRecord*> start_levels(const ModuleList& modules, std::string_view stars) {
  std::vector<ModuleRecord*> reached;
  for (ModuleRecord* module : modules) module->level = 0;
  walk_links(every_variant(modules), &ModuleRecord::used_by, [&](const ModuleLink& link) {
    if (link.module->level > 0 || !link.star.applies(stars)) return Walk::pass_over;
    link.module->level = 1;
    reached.push_back(link.module);
    return Walk::descend;
  });
  return reached;
}

// A module's level is final once those of all the modules it uses are. False if a cycle keeps some
// waiting for ever: their levels are then left to `walk_levels`.
bool settle_levels(const ModuleList& modules, const std::vector<ModuleRecord*>& reached,
                   std::string_view stars) {
  PerModule<int> unsettled_uses(modules);
  for (const ModuleRecord* module : reached)
    for (const ModuleLink& user : module->used_by)
      if (user.star.applies(stars)) ++unsettled_uses[*user.module];

  std::vector<const ModuleRecord*> settled;
  for (const ModuleRecord* module : reached)
    if (unsettled_uses[*module] == 0) settled.push_back(module);
  for (std::size_t i = 0; i < settled.size(); ++i) {
    for (const ModuleLink& user : settled[i]->used_by) {
      if (!user.star.applies(stars)) continue;
      user.module->level = std::max(user.module->level, settled[i]->level + 1);
      if (--unsettled_uses[*user.module] == 0) settled.push_back(user.module);
    }
  }
  return settled.size() == reached.size();
}

// Where uses form a cycle, levels are those of the walk that follows each path of users that is the
// longest so far, and goes no further at a module that it meets again on its path: that module is
// named, and the use that led back to it counts for nothing. False if one of the modules named had
// not been named before.
bool walk_levels(const Project& project, std::string_view stars) {
  struct Visit {
    const ModuleRecord* module;
    std::span<const ModuleLink> users;  // Still to be followed.
  };
  const Links variants = every_variant(project.modules);
  std::vector<Visit> path{{nullptr, variants}};
  PerModule<bool> on_path(project.modules);
  bool known = true;

  for (ModuleRecord* module : project.modules) module->level = 0;
  while (path.size() > 1 || !path.back().users.empty()) {
    if (path.back().users.empty()) {
      on_path[*path.back().module] = false;
      path.pop_back();
      continue;
    }
    const ModuleLink link = path.back().users.front();
    path.back().users = path.back().users.subspan(1);
    ModuleRecord& module = *link.module;
    const int depth = static_cast<int>(path.size());
    if (!link.star.applies(stars)) continue;
    if (on_path[module]) {
      if (std::exchange(module.recursive, true)) continue;
      project.console.say("Warning:- module ", module.name, " is used recursively?");
      known = false;
    } else if (module.level < depth) {
      module.level = depth;
      on_path[module] = true;
      path.push_back({&module, module.used_by});
    }
  }
  return known;
}

}  // namespace

void level_analysis(Project& project, NewCycle new_cycle) {
  if (project.modules.empty()) return project.console.say("There are no modules in the database.");

  const std::string& stars = project.symbols[Setting::default_star_chars];
  const std::vector<ModuleRecord*> reached = start_levels(project.modules, stars);
  const bool nothing_new =
      settle_levels(project.modules, reached, stars) || walk_levels(project, stars);
  project.modules.sort_by_level();

  int decs = 0;
  int programs = 0;
  project.max_level = 0;
  for (const ModuleRecord* module : reached) {
    ++(module->decs ? decs : programs);
    project.max_level = std::max(project.max_level, module->level);
  }
  project.console.say("Number of decs modules    = ", decs);
  project.console.say("Number of program modules = ", programs);
  project.console.say("Maximum level             = ", project.max_level);

  if (nothing_new) return;
  constexpr const char* cycle_found = "Recursive modules present.";
  if (new_cycle == NewCycle::fails) fail(cycle_found);
  project.console.say(cycle_found);
}

}  // namespace kv
