/*
 * Gives a test a throwaway directory with a shell in it, and the compilers and flags that suit the
 * kit. A Sandbox makes a root with the working directory inside; run() keeps the standard streams
 * in the root, reads them back into an Outcome, and the destructor removes it all. The compiler
 * choices hang on KIT_SANITIZERS, which is fixed when the tests are built and is empty for an
 * ordinary kit.
 */
#include "tests/support/sandbox.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

namespace fs = std::filesystem;

fs::path source_dir() { return KIT_SOURCE_DIR; }
fs::path kit_dir() { return KIT_BUILD_DIR; }

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Sandbox::read() throws here too, so a file that may be absent has to be asked for with has()
  // first.
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> files_in(const fs::path& folder, std::string_view extension) {
  std::vector<fs::path> files;
  for (const fs::path& file : fs::directory_iterator(folder))
    if (file.extension() == extension) files.push_back(file);
  // A directory iterator gives its entries in no particular order.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> c_compilers() {
  if (std::string_view(KIT_SANITIZERS).empty())
    return {"gcc -O0", "gcc -O2", "clang -O0", "clang -O2"};
  // The literals are joined by the compiler, so both macros must expand to string literals.
  return {KIT_C_COMPILER " " KIT_SANITIZERS};
}

std::string kit_c_flags() { return KIT_C_FLAGS; }

std::string warnings_as_errors() {
  // The leading blank lets a caller append this straight to a compiler command.
  return std::string_view(KIT_SANITIZERS).empty() ? " -Wall -Wextra -Werror" : "";
}

std::vector<std::string> undefined_behaviour_compilers() {
  if (!std::string_view(KIT_SANITIZERS).empty()) return {};
  return {"gcc -O2 -fsanitize=undefined -fno-sanitize-recover=all",
          "clang -O2 -fsanitize=undefined -fno-sanitize-recover=all"};
}

Sandbox::Sandbox() {
  // mkdtemp writes over the X's in place, so it needs a string of its own, which then holds the
  // real name.
  std::string name = fs::temp_directory_path() / "kit-test-XXXXXX";
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot create " + name);
  root_ = name;
  path_ = root_ / "work";
  create_directory(path_);
}

Sandbox::~Sandbox() {
  // With an error code a failed removal does not throw, which in a destructor would end the whole
  // test program.
  std::error_code ignored;
  remove_all(root_, ignored);
}

void Sandbox::write(const fs::path& name, std::string_view text) const {
  create_directories((path_ / name).parent_path());
  std::ofstream(path_ / name, std::ios::binary) << text;
}

Outcome Sandbox::run(const std::string& command, std::string_view input) const {
  // An absolute name replaces path_ when the two are joined, so write() puts this file in the
  // root, outside the working directory.
  write(root_ / "in", input);
  // A program that loops while it prints would fill the disk long before its time runs out, and
  // its output could not be read back: no file may grow past 4 GB (in blocks of 512 bytes), which
  // leaves room for a test of positions past 2 GB.
  const std::string script = "cd '" + path_.string() + "' && exec <../in >../out 2>../err\n" +
                             "ulimit -c 0\nulimit -f 8388608\n" + command;
  // `environment` only points into these strings, so they must live until the shell has been
  // spawned.
  const std::string path = "PATH=" + (kit_dir() / "bin").string() + ":" + std::getenv("PATH");
  const std::string kit = "KIT=" + kit_dir().string();
  const char* arguments[] = {"sh", "-c", script.c_str(), nullptr};
  const char* environment[] = {path.c_str(), kit.c_str(), nullptr};

  pid_t shell;
  int status;
  rusage usage;
  const auto start = std::chrono::steady_clock::now();
  // wait4 gives the resources used along with the status: those of the shell and of the
  // descendants that were waited for.
  if (posix_spawn(&shell, "/bin/sh", nullptr, nullptr, const_cast<char**>(arguments),
                  const_cast<char**>(environment)) != 0 ||
      wait4(shell, &status, 0, &usage) != shell)
    throw std::runtime_error("cannot run " + command);
  const std::chrono::duration<double> time = std::chrono::steady_clock::now() - start;
  // A shell killed by signal 9 gives 137, as a shell itself reports for a program that died so.
  // Linux counts ru_maxrss in kilobytes, hence the division.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
          read_file(root_ / "out"),
          read_file(root_ / "err"),
          time.count(),
          usage.ru_maxrss / 1024.0,
          usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6,
          usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6};
}

}  // namespace test
