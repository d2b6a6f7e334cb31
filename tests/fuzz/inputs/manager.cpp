#include "tests/fuzz/inputs/manager.h"

#include <cstdio>
#include <cstdlib>

#include "osif/messages.h"
#include "tests/fuzz/inputs/confinement.h"
#include "tests/fuzz/inputs/harness.h"

int tessary_main(int argc, char** argv);

namespace fuzz {
namespace {

namespace fs = std::filesystem;

int tessary(const char* commands) {
  static char name[] = "tessary";
  static char* arguments[] = {name, nullptr};
  require(std::freopen(commands, "r", stdin), "no commands");
  const int status = tessary_main(1, arguments);
  require(status == EXIT_SUCCESS || status == osif::aborted_status, "a system error");
  return status;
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
  if (tessary("commands.kvi") != EXIT_SUCCESS || file_was_overwritten()) return;
  if (read_file("modules.kvd") + read_file("modules.aux") == before) return;
  renew_file_allowance();
  write_file("commands.kvi", "QUIT\nyes\n");
  require(tessary("commands.kvi") == EXIT_SUCCESS, "the saved database cannot be opened");
}

}  // namespace fuzz
