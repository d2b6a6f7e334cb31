// How a program declares its commands: as a table, a line for each.
//
//     const CommandRow commands = {
//         {"MODULE", "M", public_access, make_repeated(Kind::name), add_modules, "Add modules"},
//         {"EXIT",   "",  public_access, no_parameters, no_action, "Save and stop", result_exit},
//         make_group("SHOW", "S", public_access, {
//             {"LINK", "L", hidden_access, no_parameters, show_links, "Show pending links"},
//         }),
//     };
//
// A member of a group is typed as one word with it: SHOWLINK, SHOWL, SLINK or SL. A compound
// command opens a level that has commands of its own. Nothing here changes once it has been made,
// so rows share their items freely.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "osif/messages.h"
#include "oslib/line_channel.h"
#include "ostools/reading/parameters.h"
#include "ostools/reading/syntax.h"

namespace ostools {

class Session;
struct Command;

namespace access_bit {
constexpr unsigned usable = 1;
constexpr unsigned not_private = 2;  // Usable outside private mode.
constexpr unsigned not_hidden = 4;   // Listed by HELP without `show_hidden`.
constexpr unsigned not_secret = 8;   // Known to HELP without `show_secret`.
}  // namespace access_bit

enum class AccessLevel : unsigned {
  no_access = 0,
  secret_private_access = access_bit::usable | access_bit::not_hidden,
  hidden_private_access = access_bit::usable | access_bit::not_secret,
  private_access = secret_private_access | hidden_private_access,
  secret_access = secret_private_access | access_bit::not_private,
  hidden_access = hidden_private_access | access_bit::not_private,
  public_access = private_access | access_bit::not_private,
};
using enum AccessLevel;

enum class CommandResult {
  result_continue,
  result_leave,  // Leave the current level.
  result_exit,   // Leave every level.
  result_ended,  // The outermost level has been left.
};
using enum CommandResult;

// A command being obeyed.
struct Call {
  Session& session;
  Parameters args;
  const ParseValue& parse;  // The same parameters, for an action that needs their shape.

  // An error reported here is shown after the command, and abandons it by an exception.
  const osif::MessageProcedure& error;
  void fail(std::string text) const { error(osif::direct_error, {std::move(text)}); }
};

using Action = std::function<void(Call&)>;
inline void no_action(Call&) {}

// A text, some lines, or a procedure that prints it.
using HelpProcedure = std::function<void(const Session&, const Command&, oslib::LineChannel&)>;
using Help = std::variant<std::string, std::vector<std::string>, HelpProcedure>;

struct Command {
  std::string name;          // In upper case.
  std::string abbreviation;  // Empty if it has none.
  AccessLevel access = public_access;
  Syntax syntax = no_parameters;
  Action action = no_action;
  Help help;
  CommandResult result = result_continue;
};

inline bool has_abbreviation(const Command& command) { return !command.abbreviation.empty(); }

struct GroupCommand;
struct CompoundCommand;

// A simple command, a group or a compound.
class CommandItem {
 public:
  CommandItem(std::string name, std::string abbreviation, AccessLevel access, Syntax syntax,
              Action action, Help help, CommandResult result = result_continue);
  CommandItem(Command command);
  CommandItem(GroupCommand group);
  CommandItem(CompoundCommand compound);

  // The simple command itself, or the head of the other two.
  const Command& command() const { return *command_; }

  // Null for an item of another sort.
  const GroupCommand* group() const { return group_; }
  const CompoundCommand* compound() const { return compound_; }

 private:
  std::shared_ptr<const Command> command_;  // Keeps alive the whole of which it is the head.
  const GroupCommand* group_ = nullptr;
  const CompoundCommand* compound_ = nullptr;
};

using CommandRow = std::vector<CommandItem>;

struct GroupCommand {
  Command head;
  CommandRow members;
};

struct CompoundCommand {
  Command head;        // Obeyed on entering the level.
  std::string title;   // What HELP calls the level.
  std::string prompt;  // For the program's prompt procedure.
  CommandRow local;    // Searched first.
  CommandRow global;
  Command postlude;  // Obeyed on leaving it.
};

// These sort their rows by name. Of two items of one name, the earlier is the one that is found.
GroupCommand make_group(std::string name, std::string abbreviation, AccessLevel access,
                        CommandRow members);
CompoundCommand make_compound(Command head, std::string title, std::string prompt, CommandRow local,
                              CommandRow global, Action postlude = no_action);

// Appends `b` to `a`, except that a group which has its like in `a` is merged into that.
CommandRow merge_command_lists(CommandRow a, const CommandRow& b);
CommandRow add_command(CommandRow row, CommandItem item);
CommandRow& merge_into(CommandRow& row, const CommandRow& more);
CommandRow& add_command_into(CommandRow& row, CommandItem item);

// A command that no longer exists, and says so. `replacement` may be empty.
Command make_withdrawn_command(std::string name, std::string abbreviation,
                               std::string_view replacement);

}  // namespace ostools
