// The text of the database files. Lines are broken at column 80 where the format allows it: between
// the names of a Uses record, between attribute values, and inside a defined value.
#pragma once

#include <string>

#include "tessary/database/project.h"

namespace kv {

// With an empty `detached_name` the main file holds the modules too.
std::string main_file_text(const Project& project, const std::string& detached_name);
std::string detached_file_text(const Project& project);

// A new database, which may name an initialise file.
std::string new_file_text(const std::string& initialise_name);

}  // namespace kv
