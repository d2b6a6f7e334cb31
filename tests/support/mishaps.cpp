/*
 * Reruns a command in fresh copies of a prepared sandbox and moves the point of disturbance on by
 * one call each round. The public functions only choose the settings that tell the preloaded shim
 * what to do; for_each_call holds the loop they share. The loop learns what happened from two
 * files named in the environment: a missing report ends it, and the audit goes to the check with
 * the outcome.
 */
#include "tests/support/mishaps.h"

#include <vector>

namespace test {
namespace {

namespace fs = std::filesystem;

// Relative to the working directory of the run, so both lie in the root of the sandbox, where a
// check that lists the directory does not meet them.
const std::string report = "../mishap", audit = "../audit";

// With the times of the files, which decide what make does afterwards.
void copy_as_it_is(const fs::path& from, const fs::path& to) {
  using enum fs::copy_options;
  // The copied files get the present time, so their times are set in a second pass. Links are left
  // out of it, since setting a time would follow them to their target.
  copy(from, to, recursive | copy_symlinks);
  for (const fs::directory_entry& file : fs::recursive_directory_iterator(from))
    if (file.is_regular_file() && !file.is_symlink())
      last_write_time(to / relative(file.path(), from), file.last_write_time());
}

// Runs the command once for each call that it makes, each time with the shim told which call is
// due by MISHAP_AT and what to do there by `how`, until a run no longer reaches the call.
int for_each_call(const Sandbox& before, const std::string& command,
                  const std::vector<std::string>& hows, const MishapCheck& check,
                  std::string_view input, const std::string& after_command = "") {
  // With three calls and two settings, MISHAP_AT runs from 1 to 3 and `check` is called six times;
  // the run with 4 leaves no report, and 3 is returned unchecked.
  for (int calls = 0;; ++calls) {
    for (const std::string& how : hows) {
      const Sandbox after;
      copy_as_it_is(before.path(), after.path());
      // The variables stand directly before `command` and hold for that program alone: whatever
      // `after_command` adds runs without the shim. The ASAN_OPTIONS setting lets a sanitized
      // program start although another library is loaded ahead of its run-time.
      const Outcome outcome = after.run(
          "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" KIT_MISHAP_SHIM "'" +
              (" MISHAP_AT=" + std::to_string(calls + 1)) + " " + how + " MISHAP_REPORT=" + report +
              " MISHAP_AUDIT=" + audit + " " + command + after_command,
          input);
      if (!after.has(report)) return calls;
      // `killed` comes from comparing the whole setting, so a setting that kills must be spelled
      // exactly like this.
      check(after, {after.read(report), how == "MISHAP_KILLS=1", outcome,
                    after.has(audit) ? after.read(audit) : ""});
    }
  }
}

std::string quoted(const std::string& text) {
  std::string quoted = "'";
  // A quote inside the text ends the quoted part, stands escaped, and opens a new one: it's
  // becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

int for_each_mishap(const Sandbox& before, const std::string& command, const MishapCheck& check,
                    std::string_view input) {
  return for_each_call(before, command, {"MISHAP_KILLS=0", "MISHAP_KILLS=1"}, check, input);
}

int for_each_short_read(const Sandbox& before, const std::string& command, const MishapCheck& check,
                        std::string_view input) {
  return for_each_call(before, command, {"MISHAP_KILLS=0 MISHAP_READS=1"}, check, input);
}

int for_each_stuck_disk(const Sandbox& before, const std::string& command, const std::string& stuck,
                        const MishapCheck& check, std::string_view input) {
  return for_each_call(before, command, {"MISHAP_KILLS=0 MISHAP_STUCK=" + quoted(stuck)}, check,
                       input);
}

int for_each_rival(const Sandbox& before, const std::string& command, const std::string& rival,
                   const MishapCheck& check, std::string_view input) {
  const std::string ended = "../rival-ended";
  // The status is saved first because the loop would replace it. Without a report the rival was
  // never started, so waiting for its end would never finish.
  const std::string wait_for_rival = "; status=$?; [ ! -e " + report + " ] || until [ -e " + ended +
                                     " ]; do sleep 0.01; done; exit $status";
  return for_each_call(before, command,
                       {"MISHAP_KILLS=0 MISHAP_RIVAL=" + quoted(rival + "; : >" + ended)}, check,
                       input, wait_for_rival);
}

int for_each_signal(const Sandbox& before, const std::string& command, int signal,
                    const MishapCheck& check, std::string_view input) {
  return for_each_call(before, command, {"MISHAP_KILLS=0 MISHAP_SIGNAL=" + std::to_string(signal)},
                       check, input);
}

}  // namespace test
