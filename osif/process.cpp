/*
 * Starts programs and answers questions about the running one. A command line is expanded, cut at
 * blanks, spawned and waited for; a line that cannot be started gives -1 with errno set, which
 * execute_command turns into a report. The arguments live in one cached vector, filled on first
 * use and replaced by prompt_args.
 */
#include "osif/process.h"

#include <spawn.h>
#include <sys/times.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "a68library/Asupport/frames.h"
#include "osif/errors.h"
#include "osif/files.h"
#include "osif/names.h"
#include "osif/signals.h"

namespace osif {
namespace {

constexpr int not_started = -1;
constexpr int killed_by_signal = 128;

// Ends each word of `line` in place, and gives the null-ended vector of their starts.
std::vector<char*> cut_into_words(std::string& line) {
  // The starts point into `line`, which must outlive them unchanged. Only ' ' separates, so a tab
  // stays inside a word: "ls  -l" gives offsets 0 and 4, then the null.
  std::vector<char*> words;
  bool in_word = false;
  for (char& c : line) {
    if (c != ' ' && !in_word) words.push_back(&c);
    in_word = c != ' ';
    if (!in_word) c = '\0';
  }
  words.push_back(nullptr);
  return words;
}

int refuse(int reason) {
  errno = reason;
  return not_started;
}

int wait_for(pid_t child) {
  int status;
  while (waitpid(child, &status, 0) < 0) {
    // A caught signal only interrupts the wait: its procedure gets its chance, and the child is
    // waited for again.
    if (errno != EINTR) return not_started;
    deliver_signals();
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : killed_by_signal + WTERMSIG(status);
}

// Empty until first asked for.
std::vector<std::string> cached_args;

}  // namespace

int run_command_line(std::string_view line) {
  std::string expanded;
  if (expand_env_vars(line, expanded, true) == Expansion::too_long) return refuse(E2BIG);
  const std::vector<char*> words = cut_into_words(expanded);
  // A blank line leaves the null alone in the vector.
  if (!words[0]) return refuse(ENOENT);

  // What is still buffered goes out first, or it could appear after the child's output.
  std::fflush(stdout);
  pid_t child;
  const int failure = posix_spawnp(&child, words[0], nullptr, nullptr, words.data(), environ);
  // posix_spawnp returns its error number instead of setting errno.
  return failure ? refuse(failure) : wait_for(child);
}

int execute_command(std::string_view command, const MessageProcedure& error) {
  std::string line(command);
  // Only an empty command gets a default. One made of blanks goes on and fails with ENOENT.
  if (line.empty()) line = get_env("COMSPEC");
  if (line.empty()) line = "/bin/sh";
  const int status = run_command_line(line);
  if (status < 0) raise_errno(OsError::execute_failed, command, error);
  return status;
}

const std::vector<std::string>& get_args() {
  if (!cached_args.empty()) return cached_args;
  if (program_argc > 0) return cached_args = {program_argv, program_argv + program_argc};
  // Cached before the warning, so later calls return this name without warning again.
  cached_args = {"Anon"};
  os_msgproc(direct_warning, {"get_args:  'argc' not initialised - has the correct prelude module "
                              "been included in the main PROGRAM ?"});
  return cached_args;
}

const std::vector<std::string>& prompt_args(std::string_view prompt,
                                            const MessageProcedure& error) {
  // A copy, since cached_args is overwritten below.
  const std::string program = get_args().front();
  write_buf(stdout_file, prompt, os_msgproc);
  update_disk(stdout_file, os_msgproc);
  std::string line;
  read_line(stdin_file, line, os_msgproc);
  shell_expand(line, line, error);
  return cached_args = split_words(program, line);
}

std::string get_env(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

std::string user_name() {
  for (const char* variable : {"LOGNAME", "USER"})
    if (std::string name = get_env(variable); !name.empty()) return name;
  return "root";
}

std::string current_directory() {
  std::error_code empty_on_failure;
  return std::filesystem::current_path(empty_on_failure);
}

std::int64_t time_now() { return std::time(nullptr); }

std::string date_text(std::int64_t seconds) {
  const std::time_t time = seconds;
  // ctime gives null for a year it cannot represent, which becomes "". Otherwise its text ends in
  // a newline, which is cut off.
  const char* text = std::ctime(&time);
  const std::string_view line = text ? text : "";
  return std::string(line.substr(0, line.find('\n')));
}

std::int64_t cpu_ticks() {
  tms used{};
  times(&used);
  return used.tms_utime + used.tms_stime + used.tms_cutime + used.tms_cstime;
}

std::int64_t cpu_time() {
  constexpr std::int64_t hundredths_per_second = 100;
  // Multiplied first to keep the fraction: 1234 ticks at 1000 a second give 123, not 100.
  return cpu_ticks() * hundredths_per_second / sysconf(_SC_CLK_TCK);
}

}  // namespace osif
