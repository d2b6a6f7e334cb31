// Reporting. Diagnostics prints what the run can survive and keeps the counts that decide how far
// it goes. What it cannot survive is thrown, from anywhere, and printed by whoever began the run.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "quarvel/driver/messages.h"

namespace vantel {

// The texts for the "^a" placeholders of a message, in order.
using MessageArgs = std::vector<std::string>;

// A placeholder for which no argument is left stays as it is.
std::string filled_text(Message message, const MessageArgs& args);

struct FatalError {
  Message message;
  MessageArgs args;
};

struct FailedAssertion {
  std::string text;
};

[[noreturn]] void fatal_message(Message message, MessageArgs args = {});
[[noreturn]] void fail_assertion(std::string_view text);

// `text` says what has gone wrong when `condition` is false.
inline void ASSERT(std::string_view text, bool condition) {
  if (!condition) fail_assertion(text);
}

// The standard output and the standard error stream of a run.
struct RunStreams {
  std::function<void(std::string_view)> out;
  std::function<void(std::string_view)> err;

  void put_line(std::string_view line) const;  // To `out`.
};

// Where the run has got to: the line being read, and later the line being translated.
struct SourcePosition {
  std::string file;
  int line_count = 0;
};

enum class Severity { comment, warning, recoverable_error, error, fatal_error };

class Diagnostics {
 public:
  Diagnostics(const RunStreams& console, const SourcePosition& position)
      : console_(console), position_(position) {}

  void comment_message(Message message, const MessageArgs& args = {});
  // Line 0 means the line reached.
  void warning_message(Message message, const MessageArgs& args = {}, int line = 0);
  void error_message(Message message, const MessageArgs& args = {});

  // An error whose text is ready. Column 0 means none; line 0 means the line reached.
  void report_error_text(std::string_view text, int column, int line = 0);

  void report(const FatalError& error);
  void report(const FailedAssertion& failure);
  void print_diagnostics_summary() const;

  // Whether an error has been reported, so that there will be no C file.
  bool failed() const { return highest_severity_ > Severity::recoverable_error; }

 private:
  void print_diagnostic(Severity severity, std::string_view text, int column = 0, int line = 0);

  const RunStreams& console_;
  const SourcePosition& position_;
  Severity highest_severity_ = Severity::comment;
  int highest_count_ = 0;  // How many diagnostics have had that severity.
};

}  // namespace vantel
