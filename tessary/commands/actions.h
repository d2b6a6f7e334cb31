// The commands that change symbols, attributes and the database itself, and EDIT and UPDATE.
// A name that is left out arrives empty.
#pragma once

#include <string>

#include "tessary/database/project.h"
#include "tessary/engine/lists.h"

namespace kv {

void define_command(Project& project, const std::string& name, const std::string& value);
void undefine_command(Project& project, const Names& names);
void move_symbol_pointer(Project& project, const std::string& name, Side side);

// `word` is as much of "on" or "off" as tells them apart.
void set_flag_parameter(const Project& project, const std::string& word, bool& flag);

// Any beginning of "default" makes the attribute follow its setting again.
void set_attribute(Project& project, Attribute attribute, const std::string& value,
                   const Names& names);

void version_command(Project& project, const Names& names);
void update_command(Project& project, const std::string& version_string);

void remove_module_command(Project& project, const Names& names);
void detach_command(Project& project, std::string file);
void attach_command(Project& project);

// Without a name, the module is the first that has failed.
void edit_command_action(Project& project, const std::string& name);

}  // namespace kv
