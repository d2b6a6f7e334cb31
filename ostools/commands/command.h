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

class SESSION;
struct COMMAND;

namespace access_bit {
constexpr unsigned usable = 1;
constexpr unsigned not_private = 2;  // Usable outside private mode.
constexpr unsigned not_hidden = 4;   // Listed by HELP without `show_hidden`.
constexpr unsigned not_secret = 8;   // Known to HELP without `show_secret`.
}  // namespace access_bit

enum class ACCESSLEVEL : unsigned {
  no_access = 0,
  secret_private_access = access_bit::usable | access_bit::not_hidden,
  hidden_private_access = access_bit::usable | access_bit::not_secret,
  private_access = secret_private_access | hidden_private_access,
  secret_access = secret_private_access | access_bit::not_private,
  hidden_access = hidden_private_access | access_bit::not_private,
  public_access = private_access | access_bit::not_private,
};
using enum ACCESSLEVEL;

enum class COMMANDRESULT {
  result_continue,
  result_leave,  // Leave the current level.
  result_exit,   // Leave every level.
  result_ended,  // The outermost level has been left.
};
using enum COMMANDRESULT;

// A command being obeyed.
struct Call {
  SESSION& session;
  Parameters args;
  const PARSEVALUE& parse;  // The same parameters, for an action that needs their shape.

  // An error reported here is shown after the command, and abandons it by an exception.
  const osif::MSGPROC& error;
  void fail(std::string text) const { error(osif::direct_error, {std::move(text)}); }
};

using Action = std::function<void(Call&)>;
inline void no_action(Call&) {}

// A text, some lines, or a procedure that prints it.
using HelpProcedure = std::function<void(const SESSION&, const COMMAND&, oslib::LINECHANNEL&)>;
using Help = std::variant<std::string, std::vector<std::string>, HelpProcedure>;

struct COMMAND {
  std::string name;          // In upper case.
  std::string abbreviation;  // Empty if it has none.
  ACCESSLEVEL access = public_access;
  SYNTAX syntax = no_parameters;
  Action action = no_action;
  Help help;
  COMMANDRESULT result = result_continue;
};

inline bool has_abbreviation(const COMMAND& command) { return !command.abbreviation.empty(); }

struct GROUPCOMMAND;
struct COMPOUNDCOMMAND;

// A simple command, a group or a compound.
class COMMANDITEM {
 public:
  COMMANDITEM(std::string name, std::string abbreviation, ACCESSLEVEL access, SYNTAX syntax,
              Action action, Help help, COMMANDRESULT result = result_continue);
  COMMANDITEM(COMMAND command);
  COMMANDITEM(GROUPCOMMAND group);
  COMMANDITEM(COMPOUNDCOMMAND compound);

  // The simple command itself, or the head of the other two.
  const COMMAND& command() const { return *command_; }

  // Null for an item of another sort.
  const GROUPCOMMAND* group() const { return group_; }
  const COMPOUNDCOMMAND* compound() const { return compound_; }

 private:
  std::shared_ptr<const COMMAND> command_;  // Keeps alive the whole of which it is the head.
  const GROUPCOMMAND* group_ = nullptr;
  const COMPOUNDCOMMAND* compound_ = nullptr;
};

using CommandRow = std::vector<COMMANDITEM>;

struct GROUPCOMMAND {
  COMMAND head;
  CommandRow members;
};

struct COMPOUNDCOMMAND {
  COMMAND head;        // Obeyed on entering the level.
  std::string title;   // What HELP calls the level.
  std::string prompt;  // For the program's prompt procedure.
  CommandRow local;    // Searched first.
  CommandRow global;
  COMMAND postlude;  // Obeyed on leaving it.
};

// These sort their rows by name. Of two items of one name, the earlier is the one that is found.
GROUPCOMMAND make_group(std::string name, std::string abbreviation, ACCESSLEVEL access,
                        CommandRow members);
COMPOUNDCOMMAND make_compound(COMMAND head, std::string title, std::string prompt, CommandRow local,
                              CommandRow global, Action postlude = no_action);

// Appends `b` to `a`, except that a group which has its like in `a` is merged into that.
CommandRow merge_command_lists(CommandRow a, const CommandRow& b);
CommandRow add_command(CommandRow row, COMMANDITEM item);
CommandRow& merge_into(CommandRow& row, const CommandRow& more);
CommandRow& add_command_into(CommandRow& row, COMMANDITEM item);

// A command that no longer exists, and says so. `replacement` may be empty.
COMMAND make_withdrawn_command(std::string name, std::string abbreviation,
                               std::string_view replacement);

}  // namespace ostools
