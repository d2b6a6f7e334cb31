// Levels: 1 for a module that uses nothing, else one more than the highest level among the modules
// it uses. Only the variants and uses that hold for the default star characters count; a module
// that none of them reaches keeps level 0.
#pragma once

#include "kv/project.h"

namespace kv {

// Gives the levels, prints the counts and sorts the list. Needs the `used_by` links. A cycle of
// uses is fatal, which keeps it out of the database file.
void level_analysis(Project& project);

}  // namespace kv
