/*
 * Words diagnostics, prints them and keeps a count for the highest severity met. The reporting
 * methods fill in a message pattern or take ready text, and go through print_diagnostic, which
 * updates the count and writes the line to the console's err. Fatal errors and failed assertions
 * are thrown first, and take the same path once they are passed to report.
 */
#include "quarvel/driver/diagnostics.h"

#include <utility>

#include "osif/text.h"

namespace vantel {
namespace {

constexpr std::size_t max_text_length = 240;

struct SeverityWords {
  std::string_view heading;
  std::string_view summary;  // Empty for a severity that has no summary.
};

SeverityWords words_of(Severity severity) {
  // Indexed by the value of Severity, so the order here must match that enumeration.
  static constexpr SeverityWords words[] = {{"COMMENT ", "comment(s)"},
                                            {"WARNING ", "warning(s)"},
                                            {"RECOVERABLE ERROR "},
                                            {"ERROR ", "error(s)"},
                                            {"FATAL ERROR "}};
  return words[static_cast<int>(severity)];
}

}  // namespace

std::string filled_text(Message message, const MessageArgs& args) {
  const std::string pattern = message_text(message);
  std::string text;
  auto arg = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A "^a" met after the arguments run out stays in the text, and surplus arguments are dropped.
    // A "^a" inside an argument is not filled in, as the scan covers the pattern alone.
    if (arg != args.end() && pattern.compare(i, 2, "^a") == 0) {
      text += *arg++;
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text.substr(0, max_text_length);
}

void fatal_message(Message message, MessageArgs args) {
  throw FatalError{message, std::move(args)};
}

void fail_assertion(std::string_view text) { throw FailedAssertion{std::string(text)}; }

void RunStreams::put_line(std::string_view line) const { out(std::string(line) + '\n'); }

void Diagnostics::comment_message(Message message, const MessageArgs& args) {
  print_diagnostic(Severity::comment, filled_text(message, args));
}

void Diagnostics::warning_message(Message message, const MessageArgs& args, int line) {
  print_diagnostic(Severity::warning, filled_text(message, args), 0, line);
}

void Diagnostics::error_message(Message message, const MessageArgs& args) {
  print_diagnostic(Severity::error, filled_text(message, args));
}

void Diagnostics::report_error_text(std::string_view text, int column, int line) {
  print_diagnostic(Severity::error, text, column, line);
}

void Diagnostics::report(const FatalError& error) {
  print_diagnostic(Severity::fatal_error, filled_text(error.message, error.args));
}

void Diagnostics::report(const FailedAssertion& failure) {
  // The assertion's own text goes out first, uncounted; the general message that follows is
  // counted as the fatal error.
  console_.put_line(failure.text);
  report(FatalError{Message::assertion_failure});
}

void Diagnostics::print_diagnostics_summary() const {
  const std::string_view counted = words_of(highest_severity_).summary;
  // When the highest severity is a recoverable or fatal error there are no summary words, so
  // nothing is printed.
  if (highest_count_ == 0 || counted.empty()) return;
  console_.put_line("End of diagnostics: " + std::to_string(highest_count_) + " " +
                    std::string(counted) + " in compilation");
}

void Diagnostics::print_diagnostic(Severity severity, std::string_view text, int column, int line) {
  // Two warnings and then one error leave a count of 1, for the error. A later warning is printed
  // but not counted.
  if (severity > highest_severity_) {
    highest_severity_ = severity;
    highest_count_ = 0;
  }
  if (severity == highest_severity_) ++highest_count_;

  std::string diagnostic = osif::in_quotes(position_.file);
  // A line of 0 stands for the position's current line, and a comment names no line.
  if (severity != Severity::comment)
    diagnostic += ", line " + std::to_string(line != 0 ? line : position_.line_count);
  diagnostic.append(": ").append(words_of(severity).heading).append(text);
  if (column != 0) diagnostic += " (at character " + std::to_string(column) + ")";
  console_.err(diagnostic + '\n');
}

}  // namespace vantel
