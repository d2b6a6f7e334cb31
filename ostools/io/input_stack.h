// Where command lines come from: the file on top of a stack of command files, or the terminal when
// the stack is empty or that file is suspended.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "osif/files.h"
#include "ostools/io/console.h"
#include "ostools/reading/scanner.h"

namespace ostools {

// Gives the program's own part of the prompt. Called once for each prompt that is shown or logged.
using Prompt = std::function<std::string()>;

class InputStack {
 public:
  InputStack(Console& console, Scanner& scanner, const TestMode& test_mode, Prompt prompt);

  bool show_time = false;  // In the prompt.

  // Prompts, reads and echoes. The end of a file takes it off the stack and gives an empty line.
  // The end of the terminal's input is an error, and fatal the fourth time running.
  std::string get_command_line(const osif::MessageProcedure& error);

  // What is left of the current command line is dropped.
  void push_input_file(const std::string& name, const osif::MessageProcedure& error);

  // The file below becomes suspended, or not, as the removed one was.
  void remove_input_file(const osif::MessageProcedure& error);
  void clear_inputs(const osif::MessageProcedure& error);

  // Turn to the terminal: after an error, and because the file says so.
  void suspend_input_file(const osif::MessageProcedure& error);
  void online_break(const osif::MessageProcedure& error);
  void resume_input_file(const osif::MessageProcedure& error);

 private:
  struct InputEntry {
    osif::OsFile file;
    bool suspended = false;
  };

  bool at_terminal() const { return files_.empty() || files_.back().suspended; }
  std::string prompt_text() const;
  std::string read_input_line(const osif::MessageProcedure& error);
  bool give_up(const osif::MessageProcedure& error);
  void pop(const osif::MessageProcedure& error);

  Console& console_;
  Scanner& scanner_;
  const TestMode& test_mode_;
  Prompt prompt_;
  std::vector<InputEntry> files_;
  int failed_reads_ = 0;  // Since the last line that was read.
};

}  // namespace ostools
