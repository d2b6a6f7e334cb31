// The commands that every program offers beside its own.
#pragma once

#include <functional>
#include <string>

#include "ostools/commands/command.h"
#include "ostools/toolkit.h"

namespace ostools {

struct GlobalSettings {
  // The environment variable that holds the prefix of "usage.log" and "report.log".
  std::string sysdir_variable = "irkosysdir";

  std::string edit_extension;                 // The default for EDIT's file.
  std::function<void()> print_issue = [] {};  // Obeyed by PRINT ISSUE.
};

// Also defines the variables that these commands use, and records the start in "usage.log".
CommandRow make_global_commands(Toolkit& toolkit, const GlobalSettings& settings);

}  // namespace ostools
