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

class SESSION {
 public:
  // Obeys the head of the outermost compound, with `first` as its parameters.
  SESSION(Toolkit& toolkit, COMPOUNDCOMMAND outermost, ReaderList readers = kernel_readers(),
          const PARSEVALUE& first = {});
  SESSION(const SESSION&) = delete;
  SESSION& operator=(const SESSION&) = delete;

  // Gives `result_exit`, or `result_ended` when the outermost level is left. That level stays open,
  // so another call goes on there.
  COMMANDRESULT obey_commands();

  const COMPOUNDCOMMAND& level() const { return *levels_.back().compound; }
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
  struct SESSIONLEVEL {
    const COMPOUNDCOMMAND* compound;
    std::vector<std::string> opening_lines;  // Of the command that opened it.
  };

  COMMANDRESULT obey_one_command();
  COMMANDRESULT obey(const COMMANDITEM& item);
  COMMANDRESULT leave_environment();
  COMMANDRESULT call_command(const COMMAND& command, const PARSEVALUE& value,
                             const osif::MSGPROC& error);
  void print_parameters(const PARSEVALUE& value);

  void command_error(const osif::MSGREF& message, const osif::MsgParams& params);
  void report_command_error(const std::string& text);

  const COMPOUNDCOMMAND outermost_;
  std::vector<SESSIONLEVEL> levels_;
  std::optional<std::size_t> syntax_check_depth_;

  // While a level is being left, the command that opened it, which is blamed for any error.
  std::vector<std::string> pending_lines_;

  const osif::MSGPROC command_error_;
  const osif::MSGPROC program_error_;
};

}  // namespace ostools
