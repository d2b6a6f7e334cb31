// How the manager gives up. Work that cannot go on throws the message that says why, and whoever
// began the work hands it to an error procedure: an error ends the command, a fatal message the
// program.
#pragma once

#include <string>

#include "osif/messages.h"

namespace kv {

struct Failure {
  osif::MessageRef message;
  osif::MsgParams params;
};

[[noreturn]] void fail(const std::string& text);
[[noreturn]] void fail_fatally(const std::string& text);

// The error procedure for the library's operations: errors become failures, and lesser messages go
// to the current error procedure.
void fail_on_error(const osif::MessageRef& message, const osif::MsgParams& params);

// Runs `work`, and hands its failure, if any, to `error`.
template <typename Work>
void attempt(const Work& work, const osif::MessageProcedure& error) {
  try {
    work();
  } catch (const Failure& failure) {
    error(failure.message, failure.params);
  }
}

// As in "Module calc not found.".
std::string report_not_found(const std::string& kind, const std::string& name);
std::string module_not_found(const std::string& name);
std::string file_not_found(const std::string& name);

}  // namespace kv
