// Levels: 1 for a module that uses nothing, else one more than the highest level among the modules
// it uses. Only the variants and uses that hold for the default star characters count; a module
// that none of them reaches keeps level 0. Where uses form a cycle, the use that leads back to the
// module that a path of uses meets again counts for nothing.
#pragma once

#include "tessary/database/project.h"

namespace kv {

// What a cycle of uses that was not known before leads to, once the analysis is complete.
enum class NewCycle {
  warns,  // At the opening of the database, which must stay open for the user to mend the uses.
  fails,  // The command that made it fails, and what it has done stays.
};

// Gives the levels, prints the counts and sorts the list. Needs the `used_by` links. A module met
// again on a path of uses is warned of and marked recursive, once in a run.
void level_analysis(Project& project, NewCycle new_cycle);

}  // namespace kv
