// Finding a module's source: its name is tried after the value of each symbol of the "dir" group.
// In those values 'name' stands for another symbol, and a backslash escapes.
#pragma once

#include <optional>
#include <string>

#include "tessary/database/modules.h"

namespace kv {

enum class Directories { all, first_only };

// Gives the path. A module without a recorded source is sought by its own name, and what is found
// is recorded.
std::optional<std::string> find_source(const SymbolTable& symbols, ModuleRecord& module,
                                       Directories directories = Directories::all);

// Tries ".sta" in every directory before ".a68" in any.
std::optional<std::string> find_source_by_name(const SymbolTable& symbols, const std::string& name);

// What to say of a module whose source was not found.
const char* missing_source_reason(const ModuleRecord& module);

}  // namespace kv
