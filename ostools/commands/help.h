// HELP: the commands of the current level, or all about one word.
#pragma once

#include <string>
#include <string_view>

#include "ostools/commands/session.h"

namespace ostools {

// The empty name lists the level's commands. With `detail`, a compound's commands follow its entry.
void help_command(const Session& session, oslib::LineChannel& channel, std::string_view name,
                  bool detail, const osif::MessageProcedure& error);

// A command as it is typed: its words run together with those of the groups around it.
struct FullName {
  std::string name;
  std::string abbreviation;
};

// `group` is empty at the top of a level. One without an abbreviation lends its name to the
// member's.
FullName join_group_name(const FullName& group, const Command& member);

// As in "module (m)" and, with the dots that mark a group, "show... (s...)".
std::string display_name(const FullName& name, bool dots);

// The name, the syntax and the help text of an item.
void help_entry(const Session& session, oslib::LineChannel& channel, const FullName& name,
                const Command& command, bool dots);

// The name and syntax of each listed item: a line for each member of a group, and two to a line,
// where they fit, for the commands of a level.
void help_list(const Session& session, oslib::LineChannel& channel, const FullName& group,
               const CommandRow& members);
void help_list(const Session& session, oslib::LineChannel& channel, const CompoundCommand& level);

}  // namespace ostools
