// The life of the database files: opening, creating, writing and backing up.
//
// The main file holds the environment: the user's symbols and the modules' attributes. The modules
// follow in the same file, or in a detached file that it names. A write replaces each file whole or
// not at all, and nothing counts as saved until the database's own files hold it.
#pragma once

#include <string>

#include "tessary/database/project.h"

namespace kv {

// False if there is no such file.
bool open_database(Project& project);

// Starts from the initialise file that KV_INIT_FILE names, if there is one.
void create_database(Project& project);

Changes modification_state(const Project& project);

// Writes the files that `parts` calls for. Diagnose mode writes ".tmp" and ".tmx" files instead.
void write_database(Project& project, const std::string& name, const std::string& detached_name,
                    Changes parts);

// Writes what has changed to the database's own files.
void write_changes(Project& project);

// What EXIT does: backs up the files that this run writes, then writes the changes. A second call,
// after a failure, takes only the backups that the first could not.
void close_database(Project& project);

}  // namespace kv
