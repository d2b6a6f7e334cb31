// A command session: the loop that reads and obeys commands, and its stack of open levels.
//
// An error is reported where it arises, while the scanner still shows how far the command had been
// read. Only then is the command abandoned, by an exception that the loop catches.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ostools/commands/command.h"
#include "ostools/commands/lookup.h"
#include "ostools/reading/kernel_readers.h"
#include "ostools/toolkit.h"

namespace ostools {

// The answer to a word that names no command.
constexpr const char* not_recognised = "Command not recognised";

class Session {
 public:
  // Obeys the head of the outermost compound, with `first` as its parameters.
  Session(Toolkit& toolkit, CompoundCommand outermost, ReaderList readers = kernel_readers(),
          const ParseValue& first = {});
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Gives `result_exit`, or `result_ended` when the outermost level is left. That level stays open,
  // so another call goes on there.
  CommandResult obey_commands();

  const CompoundCommand& level() const { return *levels_.back().compound; }
  std::size_t depth() const { return levels_.size(); }

  // While the syntax is being checked, commands are read and levels entered, but only the commands
  // that steer the input, and HELP, are obeyed. Stopping returns to the level of the start.
  bool checking_syntax() const { return syntax_check_depth_.has_value(); }
  void start_syntax_check();
  void stop_syntax_check();

  Toolkit& toolkit;
  const ReaderTable readers;
  Permissions permissions;
  bool monitor_parameters = false;  // They are printed before each command is obeyed.

 private:
  struct SessionLevel {
    const CompoundCommand* compound;
    std::vector<std::string> opening_lines;  // Of the command that opened it.
  };

  CommandResult obey_one_command();
  CommandResult obey(const CommandItem& item);
  CommandResult leave_environment();
  CommandResult call_command(const Command& command, const ParseValue& value,
                             const osif::MessageProcedure& error);
  void print_parameters(const ParseValue& value);

  void command_error(const osif::MessageRef& message, const osif::MsgParams& params);
  void report_command_error(const std::string& text);

  const CompoundCommand outermost_;
  std::vector<SessionLevel> levels_;
  std::optional<std::size_t> syntax_check_depth_;

  // While a level is being left, the command that opened it, which is blamed for any error.
  std::vector<std::string> pending_lines_;

  const osif::MessageProcedure command_error_;
  const osif::MessageProcedure program_error_;
};

}  // namespace ostools
