// Bringing modules into the database by reading the headings of their sources.
//
// One source may hold several variants of a module, each heading under its own star condition.
// They share one USE list, of which each gets the uses that do not contradict its condition.
#pragma once

#include "tessary/database/project.h"
#include "tessary/engine/lists.h"

namespace kv {

enum class Reach { named_only, with_used_modules };

// MODULE and INSTALL.
void introduce_module(Project& project, const Names& names, Reach reach);

}  // namespace kv
