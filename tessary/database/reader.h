// Reading files in the database format: a sequence of records, each led by a keyword.
//
//     Version 2109930912           comes first
//     Initialise kit               reads another file, whose definitions are never written back
//     Define dir1 "src/"           a value may go on over several lines: "first "~ <newline> "rest"
//     Prog calc 2 calc.a68 *X      or Decs; the level, the source or "?", and a star pair
//     Uses base,trace*T.           belongs to the module before it
//     Attribute calc +------- on   a value for each "+"
//     Detach modules               reads the file that holds the modules
//     Diag                         turns diagnose mode on
//     Stop text                    makes the file unusable, and says why
//
// Anything that is not understood is fatal, and so is a second record of one module in a file, so
// that a damaged file is never written over.
#pragma once

#include <string>

#include "tessary/database/project.h"

namespace kv {

constexpr const char* format_version = "2109930912";

constexpr const char* database_extension = ".kvd";
constexpr const char* detached_extension = ".aux";

// The symbols of this group name the initialise files.
constexpr const char* initialise_prefix = "Initfile";

// Reads a file, and the files it names, into the project.
void read_database_file(Project& project, const std::string& path, Origin origin);

// The name of the symbol for one more initialise file.
std::string next_initialise_symbol(DatabaseFiles& files);

// Expands a name that the user gave, and completes it with an extension.
std::string file_path(const std::string& name, const char* default_extension);

}  // namespace kv
