// The console: three channels, and where their lines go.
//
// Every line goes to the log file and the output file, if they are open. It also goes to the
// terminal, except that an output file takes over `output_channel`. The end of a line is a point at
// which a user interrupt is noticed and a page may end.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "osif/files.h"
#include "osif/messages.h"
#include "osif/signals.h"
#include "oslib/put.h"
#include "ostools/basics/scoped_value.h"
#include "ostools/basics/test_mode.h"
#include "ostools/io/io_messages.h"

namespace ostools {

// What stands for the terminal.
struct Streams {
  const osif::OsFile& in = osif::stdin_file;
  const osif::OsFile& out = osif::stdout_file;
  const osif::OsFile& err = osif::stderr_file;
};

class Console {
 public:
  Console(const Streams& streams, std::string title, const TestMode& test_mode);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  oslib::LineChannel screen_channel;  // Dialogue and notices.
  oslib::LineChannel output_channel;  // Results.
  oslib::LineChannel error_channel;

  bool show_input = false;   // Command lines and their prompts are echoed on the terminal.
  bool show_output = false;  // The terminal gets `output_channel` even beside an output file.

  // While this is set, losing the log or the output file is an error of the command being obeyed.
  // Otherwise it is printed, and the program goes on.
  bool may_abandon = false;

  // One line on `screen_channel`.
  void say(oslib::Items items);

  // Prints a warning or information where its class says, and nothing else.
  void show(const osif::MessageEntry& message);

  void put_heading(std::string_view title);

  // Ends whatever has been begun on `screen_channel` and `output_channel`.
  void end_partial_lines();

  // A prompt and the command line that answers it stand on one line of the log, and never reach
  // the output file.
  void put_prompt(std::string_view prompt, bool at_terminal);
  void echo_command_line(std::string_view line);

  // The reads at the prompt, at a question and at the end of a page, which are where the program
  // waits for its user with nothing half done. `before_waiting` is called as each wait begins.
  template <typename Read>
  auto wait_for_user(const Read& read) {
    const ScopedValue waiting(waiting_for_user_, true);
    if (before_waiting) before_waiting();
    return read();
  }
  bool waiting_for_user() const { return waiting_for_user_; }
  std::function<void()> before_waiting;

  // Questions go past the channels, so neither they nor the replies are logged. There is no line
  // at the end of the input.
  bool is_interactive() const;
  std::optional<std::string> read_reply(std::string_view prompt);
  std::optional<std::string> read_whole_line();
  const osif::OsFile& terminal() const { return streams_.in; }

  // Whether someone there would hear a bell: a file or a pipe is not to get one. The toolkit's
  // own test of a terminal says yes to all.
  bool output_at_terminal() const;
  bool errors_at_terminal() const;

  // These empty a file that exists.
  void start_log(const std::string& name, const osif::MessageProcedure& error);
  void start_output(const std::string& name, const osif::MessageProcedure& error);
  void stop_log(const osif::MessageProcedure& error);
  void stop_output(const osif::MessageProcedure& error);
  bool log_flag() const { return static_cast<bool>(log_.file); }
  bool not_writing_output() const { return !output_.file; }

  // Zero asks for the default.
  void set_output_width(int width, const osif::MessageProcedure& error);
  void set_page_length(int length, const osif::MessageProcedure& error);
  void stop_paging() { paging_ = false; }
  int output_width() const { return width_; }
  bool is_paging() const { return paging_; }

 private:
  static constexpr int default_width = 80;
  static constexpr int default_page_length = 22;

  // The log or the output file, with the messages about it.
  struct Copy {
    IoMessage already_open, started, not_open, closed, write_failed;
    osif::OsFile file;
  };

  // Why a copy had to be given up.
  struct Loss {
    IoMessage message;
    std::string name;
    std::string cause;
  };

  oslib::LineChannel channel_to(oslib::LineChannel::Output output) const;
  oslib::LineChannel dialogue_channel(bool at_terminal);
  void route(std::string_view text, const osif::OsFile* terminal, bool to_output_file);
  void count_terminal_line();
  void ask(std::string_view prompt) const;

  bool start_copy(Copy& copy, const std::string& name, const osif::MessageProcedure& error);
  void stop_copy(Copy& copy, const osif::MessageProcedure& error);
  std::optional<Loss> write_copy(Copy& copy, std::string_view text);
  void report_loss(const Loss& loss, bool abandon);

  Streams streams_;
  std::string title_;
  const TestMode& test_mode_;
  Copy log_;
  Copy output_;
  int width_ = default_width;
  bool paging_ = false;
  int page_length_ = default_page_length;
  int page_count_ = 0;  // Terminal lines since the last pause or command line.
  bool waiting_for_user_ = false;
};

// While one of these lives, neither an interrupt nor the loss of the log or the output file can
// make printing throw. Work that must not stop halfway, such as saving, is done under one.
class Undisturbed {
 public:
  explicit Undisturbed(Console& console) : may_abandon_(console.may_abandon, false) {}

 private:
  osif::HeldSignals held_;
  ScopedValue<bool> may_abandon_;
};

// Writes and flushes, so that a full disk shows as a failure of this write.
osif::IoStatus write_through(const osif::OsFile& file, std::string_view text,
                             const osif::MessageProcedure& error);

}  // namespace ostools
