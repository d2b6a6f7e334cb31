// Preloaded into a program, makes one of its calls go wrong: the MISHAP_AT-th of those that write,
// sync, close or rename a file. The call fails as on a bad disk or, if MISHAP_KILLS is 1, is the
// program's last. Its name is left in the file MISHAP_REPORT. With MISHAP_READS=1 it is instead
// the MISHAP_AT-th read of a file, which comes back short, as from a file that has lost its end.
//
// With MISHAP_RIVAL, that call is not upset but waits while the shell command MISHAP_RIVAL runs, as
// another program would that happened to run just then, until it ends or for a moment if it waits
// in its turn for this one. With MISHAP_SIGNAL, the call is not upset either, but the program is
// sent that signal just before it. With MISHAP_STUCK, the disk stays bad after that call: every
// such call fails as long as the file MISHAP_STUCK is there.
//
// It also watches for what would not outlive a crash of the machine: a file that takes another's
// name before it has been synced, and a rename whose directory is never synced afterwards. Each is
// told by a line in the file MISHAP_AUDIT.

#define _GNU_SOURCE

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define REAL(function) ((__typeof__(&function))dlsym(RTLD_NEXT, #function))

static int calls_left;
static bool reads;  // Only reads go wrong, and nothing else.

__attribute__((constructor)) static void start(void) {
  calls_left = atoi(getenv("MISHAP_AT"));
  reads = getenv("MISHAP_READS") && atoi(getenv("MISHAP_READS"));
  unsetenv("LD_PRELOAD");  // Child programs are left in peace.
}

static bool is_output_file(int descriptor) {
  struct stat file;
  return descriptor > STDERR_FILENO && fstat(descriptor, &file) == 0 && S_ISREG(file.st_mode) &&
         (fcntl(descriptor, F_GETFL) & O_ACCMODE) != O_RDONLY;
}

static void report(const char* call) {
  const int file = creat(getenv("MISHAP_REPORT"), S_IRUSR | S_IWUSR);
  REAL(write)(file, call, strlen(call));
  REAL(close)(file);
}

static void let_rival_run(const char* command) {
  const pid_t rival = fork();
  if (rival == 0) {
    execl("/bin/sh", "sh", "-c", command, (char*)NULL);
    _exit(127);
  }
  const struct timespec tick = {.tv_nsec = 10 * 1000 * 1000};
  for (int ticks = 0; rival > 0 && ticks < 30 && waitpid(rival, NULL, WNOHANG) == 0; ++ticks)
    nanosleep(&tick, NULL);
}

static bool stuck;

// Whether the call is to be upset. The first is reported, and a rival has had its run there.
static bool is_due(const char* call) {
  if (reads) return false;
  if (stuck) return stuck = access(getenv("MISHAP_STUCK"), F_OK) == 0;
  if (--calls_left != 0) return false;
  report(call);
  stuck = getenv("MISHAP_STUCK") != NULL;
  const char* rival = getenv("MISHAP_RIVAL");
  const char* signal = getenv("MISHAP_SIGNAL");
  if (rival) let_rival_run(rival);
  if (signal) raise(atoi(signal));
  return !rival && !signal;
}

static int go_wrong(void) {
  if (atoi(getenv("MISHAP_KILLS"))) raise(SIGKILL);
  errno = ENOSPC;
  return -1;
}

ssize_t write(int descriptor, const void* bytes, size_t count) {
  if (!is_output_file(descriptor) || !is_due("write")) return REAL(write)(descriptor, bytes, count);
  REAL(write)(descriptor, bytes, count / 2);
  return go_wrong();
}

// Of the many small writes to a buffered file, the first stands for all.
static bool written_to[FD_SETSIZE];

static bool is_first_write(int descriptor) {
  if (descriptor >= FD_SETSIZE) return true;
  const bool first = !written_to[descriptor];
  written_to[descriptor] = true;
  return first;
}

size_t fwrite(const void* items, size_t size, size_t count, FILE* stream) {
  if (count == 0 || !is_output_file(fileno(stream)) || !is_first_write(fileno(stream)) ||
      !is_due("fwrite"))
    return REAL(fwrite)(items, size, count, stream);
  const size_t written = REAL(fwrite)(items, size, count / 2, stream);
  fflush(stream);
  go_wrong();
  return written;
}

static bool is_input_file(int descriptor) {
  struct stat file;
  return fstat(descriptor, &file) == 0 && S_ISREG(file.st_mode) &&
         (fcntl(descriptor, F_GETFL) & O_ACCMODE) != O_WRONLY;
}

size_t fread(void* items, size_t size, size_t count, FILE* stream) {
  if (!reads || count == 0 || !is_input_file(fileno(stream)) || --calls_left != 0)
    return REAL(fread)(items, size, count, stream);
  report("fread");
  return REAL(fread)(items, size, count, stream) / 2;
}

// A close that fails has lost what was written.
int close(int descriptor) {
  const bool due = is_output_file(descriptor) && is_due("close") && ftruncate(descriptor, 0) == 0;
  const int result = REAL(close)(descriptor);
  return due ? go_wrong() : result;
}

int fclose(FILE* stream) {
  const int descriptor = fileno(stream);
  if (descriptor >= 0 && descriptor < FD_SETSIZE) written_to[descriptor] = false;
  const bool due = is_output_file(descriptor) && is_due("fclose");
  const int result = REAL(fclose)(stream);
  return due ? go_wrong() : result;
}

struct identity {
  dev_t device;
  ino_t inode;
};

static bool same_identity(struct identity a, const struct stat* b) {
  return a.device == b->st_dev && a.inode == b->st_ino;
}

#define MAX_WATCHED 256
static struct identity synced_files[MAX_WATCHED];
static int synced_count;
static struct identity unsynced_directories[MAX_WATCHED];
static int unsynced_count;

static void complain(const char* fault, const char* name) {
  char line[4200];
  const int length = snprintf(line, sizeof line, "%s %s\n", fault, name);
  const int audit = open(getenv("MISHAP_AUDIT"), O_WRONLY | O_CREAT | O_APPEND, S_IRUSR | S_IWUSR);
  REAL(write)(audit, line, length < (int)sizeof line ? (size_t)length : sizeof line - 1);
  REAL(close)(audit);
}

static void forget_directory(const struct stat* directory) {
  for (int i = 0; i < unsynced_count; ++i)
    if (same_identity(unsynced_directories[i], directory))
      unsynced_directories[i--] = unsynced_directories[--unsynced_count];
}

int fsync(int descriptor) {
  struct stat file;
  const bool directory = fstat(descriptor, &file) == 0 && S_ISDIR(file.st_mode);
  if (is_due(directory ? "fsync of a directory" : "fsync")) return go_wrong();
  const int result = REAL(fsync)(descriptor);
  if (result != 0 || fstat(descriptor, &file) != 0) return result;
  if (directory)
    forget_directory(&file);
  else if (synced_count < MAX_WATCHED)
    synced_files[synced_count++] = (struct identity){file.st_dev, file.st_ino};
  return result;
}

// A new name lasts only if the file was synced before, and its directory is synced after.
static void check_synced(const char* from) {
  struct stat file;
  if (stat(from, &file) != 0 || !S_ISREG(file.st_mode)) return;
  bool synced = false;
  for (int i = 0; i < synced_count; ++i) synced |= same_identity(synced_files[i], &file);
  if (!synced) complain("not synced before it was given a name:", from);
}

static void watch_directory_of(const char* to) {
  struct stat directory;
  char folder[4096];
  snprintf(folder, sizeof folder, "%s", to);
  char* slash = strrchr(folder, '/');
  if (slash) *slash = '\0';
  if (stat(slash ? (*folder ? folder : "/") : ".", &directory) != 0) return;
  forget_directory(&directory);
  if (unsynced_count < MAX_WATCHED)
    unsynced_directories[unsynced_count++] = (struct identity){directory.st_dev, directory.st_ino};
}

__attribute__((destructor)) static void finish(void) {
  if (unsynced_count > 0) complain("a directory was not synced after a rename", "");
}

int rename(const char* from, const char* to) {
  if (is_due("rename")) return go_wrong();
  check_synced(from);
  const int result = REAL(rename)(from, to);
  if (result == 0) watch_directory_of(to);
  return result;
}

int link(const char* from, const char* to) {
  if (is_due("link")) return go_wrong();
  check_synced(from);
  const int result = REAL(link)(from, to);
  if (result == 0) watch_directory_of(to);
  return result;
}
