#include "tests/fuzz/inputs/manager.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "osif/messages.h"
#include "tests/fuzz/inputs/confinement.h"
#include "tests/fuzz/inputs/harness.h"

int tessary_main(int argc, char** argv);

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// The messages that may end a session, each with whether the database has been saved first: the
// end of the input, and a question that nobody may answer. Any other, from a command, has lost
// the user's work.
struct Ending {
  std::string_view message;
  bool saved;
};
constexpr Ending allowed_endings[] = {
    {"Too many END-OF-FILEs encountered on input line", true},
    {"Query called non-interactively with no default.", false},
};

// What ended the program, as its last lines on the standard error say, with each line end that
// the output width has put in turned back into a blank.
std::string ending_message(const std::string& errors) {
  constexpr std::string_view lead = "Message is: \"";
  const std::size_t start = errors.rfind(lead);
  const std::size_t end = errors.rfind('"');
  if (start == errors.npos || end < start + lead.size()) return "";
  std::string message = errors.substr(start + lead.size(), end - start - lead.size());
  std::replace(message.begin(), message.end(), '\n', ' ');
  return message;
}

struct Run {
  bool succeeded;
  bool saved;  // Perhaps.
};

Run tessary(const char* commands) {
  static char name[] = "tessary";
  static char* arguments[] = {name, nullptr};
  require(std::freopen(commands, "r", stdin), "no commands");

  // The fuzzer's own reports still go where they went.
  std::fflush(stderr);
  const int fuzzer_errors = dup(STDERR_FILENO);
  require(std::freopen("errors", "w", stderr), "no standard error");
  const int status = tessary_main(1, arguments);
  std::fflush(stderr);
  dup2(fuzzer_errors, STDERR_FILENO);
  close(fuzzer_errors);

  constexpr int build_failed = 1;  // The session ended as it should, with a step of GO failed.
  require(status == EXIT_SUCCESS || status == build_failed || status == osif::aborted_status,
          "a system error");
  if (status != osif::aborted_status) return {true, true};
  const std::string message = ending_message(read_file("errors"));
  for (const Ending& ending : allowed_endings)
    if (message == ending.message) return {false, ending.saved};
  require(false, "a command has ended the session");
  return {};
}

}  // namespace

void lay_out_project(std::string_view input, std::initializer_list<const char*> files) {
  for (const auto& file : fs::directory_iterator(".")) fs::remove(file);
  copy(material_dir() / "project", ".");
  const std::vector<std::string_view> pieces = split(input, '\f');
  for (std::size_t i = 0; i < std::min(pieces.size(), files.size()); ++i)
    write_file(files.begin()[i], pieces[i]);
}

void run_manager() {
  const std::string before = read_file("modules.kvd") + read_file("modules.aux");
  if (!tessary("commands.kvi").saved || file_was_overwritten()) return;
  if (read_file("modules.kvd") + read_file("modules.aux") == before) return;
  renew_file_allowance();
  write_file("commands.kvi", "QUIT\nyes\n");
  require(tessary("commands.kvi").succeeded, "the saved database cannot be opened");
}

}  // namespace fuzz
