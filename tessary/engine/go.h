// GO: works off the compile list and the linking list, in level order, through the user's
// templates.
//
// With templates for both "translate" and "compile" there are three passes: translate, compile the
// C, link. With one kind only, the first two are a single pass. Each pass runs only if nothing has
// failed before it, and all that a later GO needs to resume is kept in the modules' attributes.
#pragma once

#include <string>

#include "tessary/database/project.h"

namespace kv {

// A `node` asks for the job to be run on another machine. False if it was refused.
bool go_engine(Project& project, const std::string& node);

// Lists the pending work and asks first, if `notify` is set. False if a job was refused.
bool go_confirm(Project& project, const std::string& node, bool notify);

}  // namespace kv
