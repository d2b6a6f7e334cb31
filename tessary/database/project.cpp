/*
 * Carries out the project's small services: looking modules up, running commands and backing files
 * up, with diagnose mode showing commands in place of running them.
 */
#include "tessary/database/project.h"

#include <algorithm>

#include "tessary/failure.h"

namespace kv {

ModuleRecord* Project::module_named(const std::string& name) const {
  ModuleRecord* const module = modules.find_module(name);
  if (!module) console.say(module_not_found(name));
  return module;
}

bool Project::build_failed() const {
  // A name whose module has left the list no longer counts, though it stays in the set.
  return std::any_of(failed_builds.begin(), failed_builds.end(),
                     [&](const std::string& name) { return modules.find_module(name) != nullptr; });
}

bool Project::obey_command(const std::string& command) const {
  if (command.empty()) return true;
  if (diagnose) console.say("Obey:- ", command);
  // Diagnose mode reports success, so that callers go on as if the command had run.
  return diagnose || run(command);
}

std::string Project::save_file(const std::string& name) const {
  if (!file_exists(name)) {
    console.say("File ", name, " not found at save_file.  No action taken.");
    return "";
  }
  if (diagnose)
    obey_command(backup_command(name));
  else
    os_copy_file(name, backup_name(name));
  return backup_pattern;
}

}  // namespace kv
