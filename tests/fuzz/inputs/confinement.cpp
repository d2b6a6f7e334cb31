/*
 * Checks each path against the scratch directory before the real call is made, and answers a
 * refusal as the system would, with errno set and a null or -1 result. One shared object links the
 * calls: the exit status chosen at a spawn is handed out by the wait, and the handler given for
 * SIGINT is the one that the timer calls. Until enter_scratch_directory has run there is no
 * directory, and the path check refuses every name.
 */
#include "tests/fuzz/inputs/confinement.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

constexpr int file_allowance = 400;

struct Confinement {
  ~Confinement() {
    if (!directory.empty()) fs::remove_all(directory);
  }

  std::string directory;  // Ends in "/".
  int files_opened = 0;
  bool overwritten = false;
  int program_status = 0;
  void (*on_interrupt)(int) = nullptr;
} confinement;

// Nothing can make a symbolic link in the directory, so the name alone decides.
bool allowed(const char* name) {
  const std::string& directory = confinement.directory;
  // A relative name is taken from the scratch directory, and an absolute one replaces it. The ""
  // adds a final slash, so the directory itself passes, but for /tmp/fuzz-a/ neither /tmp/fuzz-ab
  // nor x/../../b does: they become /tmp/fuzz-ab/ and /tmp/b/.
  const bool inside =
      !directory.empty() &&
      (fs::path(directory) / name / "").lexically_normal().string().starts_with(directory);
  if (!inside) errno = EACCES;
  return inside;
}

// Refused names use up the allowance too; from the 401st call on the answer is EMFILE.
bool may_open(const char* name) {
  if (++confinement.files_opened <= file_allowance)
    return name == std::string_view("/dev/full") || allowed(name);
  errno = EMFILE;
  return false;
}

}  // namespace

void enter_scratch_directory() {
  // The path has to be canonical, because allowed() compares names and does not follow links.
  std::string name = fs::canonical(fs::temp_directory_path()) / "fuzz-XXXXXX";
  if (!mkdtemp(name.data())) std::abort();
  fs::current_path(name);
  confinement.directory = name + '/';
}

void renew_file_allowance() {
  confinement.files_opened = 0;
  confinement.overwritten = false;
}

bool file_was_overwritten() { return confinement.overwritten; }

void interrupt_long_commands(bool on) {
  constexpr timeval patience{.tv_usec = 100'000};
  const itimerval timer = on ? itimerval{patience, patience} : itimerval{};
  // The handler is set before the timer starts, as SIGVTALRM would otherwise end the process. The
  // timer counts only processor time spent in the program itself, and an all-zero value stops it.
  std::signal(SIGVTALRM, [](int) {
    if (confinement.on_interrupt) confinement.on_interrupt(SIGINT);
  });
  setitimer(ITIMER_VIRTUAL, &timer, nullptr);
}

extern "C" {

std::FILE* confined_fopen(const char* name, const char* mode) {
  confinement.overwritten |= mode[0] != 'r';
  return may_open(name) ? std::fopen(name, mode) : nullptr;
}

int confined_open(const char* name, int flags, ...) {
  std::va_list rest;
  va_start(rest, flags);
  // The third argument may be read only with O_CREAT, since a caller need not pass it otherwise.
  const mode_t mode = flags & O_CREAT ? va_arg(rest, mode_t) : 0;
  va_end(rest);
  return allowed(name) ? open(name, flags, mode) : -1;
}

DIR* confined_opendir(const char* name) { return allowed(name) ? opendir(name) : nullptr; }
int confined_mkstemp(char* name) { return allowed(name) ? mkstemp(name) : -1; }
char* confined_mkdtemp(char* name) { return allowed(name) ? mkdtemp(name) : nullptr; }
int confined_rmdir(const char* name) { return allowed(name) ? rmdir(name) : -1; }
int confined_remove(const char* name) { return allowed(name) ? std::remove(name) : -1; }
int confined_unlink(const char* name) { return allowed(name) ? unlink(name) : -1; }

int confined_link(const char* from, const char* to) {
  return allowed(from) && allowed(to) ? link(from, to) : -1;
}

int confined_rename(const char* from, const char* to) {
  return allowed(from) && allowed(to) ? std::rename(from, to) : -1;
}

// A program is not found if one of its words is "missing". It fails if one is "other", which is a
// module of the sample project.
int confined_posix_spawnp(pid_t* child, const char*, const posix_spawn_file_actions_t*,
                          const posix_spawnattr_t*, char* const words[], char* const[]) {
  *child = 0;
  // Each spawn starts from success, so an earlier failure does not carry over. The search goes on
  // after "other", as a later "missing" still means that nothing was started.
  confinement.program_status = EXIT_SUCCESS;
  for (; *words; ++words) {
    if (*words == std::string_view("missing")) return ENOENT;
    if (*words == std::string_view("other")) confinement.program_status = EXIT_FAILURE;
  }
  return 0;
}

pid_t confined_waitpid(pid_t child, int* status, int) {
  *status = W_EXITCODE(confinement.program_status, 0);
  return child;
}

// Real signals stay with libFuzzer and the sanitizers. The interrupt comes from a timer.
int confined_sigaction(int number, const struct sigaction* action, struct sigaction*) {
  // A null action only asks for the present handler, so it must not replace the one that is kept.
  if (number == SIGINT && action) confinement.on_interrupt = action->sa_handler;
  return 0;
}

}  // extern "C"

}  // namespace fuzz
