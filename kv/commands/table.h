// The manager's own commands. They are searched before the toolkit's global ones.
#pragma once

#include "kv/project.h"
#include "ostools/commands/command.h"

namespace kv {

ostools::CommandRow build_command_table(Project& project);

}  // namespace kv
