// The manager's own commands. They are searched before the toolkit's global ones.
#pragma once

#include "ostools/commands/command.h"
#include "tessary/database/project.h"

namespace kv {

ostools::CommandRow build_command_table(Project& project);

}  // namespace kv
