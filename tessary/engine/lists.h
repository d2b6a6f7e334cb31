// The compile, linking and version lists: taking modules off them, and showing them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tessary/database/project.h"

namespace kv {

using Names = std::vector<std::string>;

// Both also end the temporary attributes that the finished step no longer needs. False if the
// module was not on the list.
bool remove_from_compile_list(ModuleRecord& module);
bool remove_from_link_list(ModuleRecord& module);

// Takes the named modules off a list or, without names and after a question, all of them.
void remove_from_list(Project& project, Attribute list, const Names& names);

// Each line of the report begins with `lead`.
void empty_list(Project& project, Attribute list, std::string_view lead);

// False if the source of a listed module is missing.
bool list_pending_compiles(Project& project, std::string_view title);
void list_pending_links(const Project& project, std::string_view title);
void list_version_modules(const Project& project);

std::vector<ModuleRecord*> modules_on(const Project& project, Attribute list);

enum class Sources { aligned, unaligned };

// Puts a module's name and its source, or why there is none, and tells whether there is one.
bool module_with_source(Project& project, ModuleRecord& module, Sources layout);

// The values of a group of symbols, under a title that is given in lower case.
void list_symbol_group(const Project& project, std::string_view prefix, std::string_view title);

}  // namespace kv
