// The commands that describe the database and change nothing.
#pragma once

#include "tessary/database/project.h"
#include "tessary/engine/lists.h"

namespace kv {

// A full description of each named module, or one line for every module.
void show_module_command(Project& project, const Names& names);

// The symbols of each group, or all of them.
void show_symbol_command(const Project& project, const Names& prefixes);

void show_environ_command(const Project& project);
void analyse_usage_command(const Project& project);
void analyse_levels_command(const Project& project);

}  // namespace kv
