// worvel: runs a command written with "/" between directories and "-" before options through a
// command interpreter that expects "\" and "/". Nothing is quoted: the line is the user's own.

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

namespace {

constexpr int out_of_memory = 12;
constexpr int killed_by_signal = 128;

std::string converted(std::string argument) {
  std::replace(argument.begin(), argument.end(), '/', '\\');
  if (argument.starts_with('-')) argument.front() = '/';
  return argument;
}

int run(const std::string& line) {
  const int status = std::system(line.c_str());
  if (status < 0) return status;
  return WIFEXITED(status) ? WEXITSTATUS(status) : killed_by_signal + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) try {
  std::string line;
  for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + converted(argv[i]);
  return run(line);
} catch (const std::bad_alloc&) {
  return out_of_memory;
}
