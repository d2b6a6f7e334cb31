// Version modules: DECS modules whose sources hold a program's version texts.
//
// Above the first line that says KEEP, a line with one of the words _string, _msg, _created, _date
// or _number has its quoted value renewed. The module's Version attribute is then "on" until it has
// been compiled, and it is not updated again meanwhile.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tessary/database/project.h"

namespace kv {

// Asks for the version string, or has it already.
using VersionPrompt = std::function<std::string(std::string_view prompt)>;

// Rewrites the source and puts the module on the compile list. False if it is no version module, is
// already waiting for its compilation, or the user declines.
bool update_version_module(Project& project, ModuleRecord& module, const VersionPrompt& prompt);

// Offers the first version module that the program depends on, asking at the console.
void update_versions_used(Project& project, const ModuleRecord& program);

}  // namespace kv
