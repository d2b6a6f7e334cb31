// Preloaded into a program, makes one of its calls go wrong: the MISHAP_AT-th of those that write,
// close or rename a file. The call fails as on a bad disk or, if MISHAP_KILLS is 1, is the
// program's last. Its name is left in the file MISHAP_REPORT.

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
#include <unistd.h>

#define REAL(function) ((__typeof__(&function))dlsym(RTLD_NEXT, #function))

static int calls_left;

__attribute__((constructor)) static void start(void) {
  calls_left = atoi(getenv("MISHAP_AT"));
  unsetenv("LD_PRELOAD");  // Child programs are left in peace.
}

static bool is_output_file(int descriptor) {
  struct stat file;
  return descriptor > STDERR_FILENO && fstat(descriptor, &file) == 0 && S_ISREG(file.st_mode) &&
         (fcntl(descriptor, F_GETFL) & O_ACCMODE) != O_RDONLY;
}

static bool is_due(void) { return --calls_left == 0; }

static int go_wrong(const char* call) {
  const int report = creat(getenv("MISHAP_REPORT"), S_IRUSR | S_IWUSR);
  REAL(write)(report, call, strlen(call));
  REAL(close)(report);
  if (atoi(getenv("MISHAP_KILLS"))) raise(SIGKILL);
  errno = ENOSPC;
  return -1;
}

ssize_t write(int descriptor, const void* bytes, size_t count) {
  if (!is_output_file(descriptor) || !is_due()) return REAL(write)(descriptor, bytes, count);
  REAL(write)(descriptor, bytes, count / 2);
  return go_wrong("write");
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
  if (count == 0 || !is_output_file(fileno(stream)) || !is_first_write(fileno(stream)) || !is_due())
    return REAL(fwrite)(items, size, count, stream);
  const size_t written = REAL(fwrite)(items, size, count / 2, stream);
  fflush(stream);
  go_wrong("fwrite");
  return written;
}

// A close that fails has lost what was written.
int close(int descriptor) {
  const bool due = is_output_file(descriptor) && is_due() && ftruncate(descriptor, 0) == 0;
  const int result = REAL(close)(descriptor);
  return due ? go_wrong("close") : result;
}

int fclose(FILE* stream) {
  const int descriptor = fileno(stream);
  if (descriptor >= 0 && descriptor < FD_SETSIZE) written_to[descriptor] = false;
  const bool due = is_output_file(descriptor) && is_due();
  const int result = REAL(fclose)(stream);
  return due ? go_wrong("fclose") : result;
}

int rename(const char* from, const char* to) {
  return is_due() ? go_wrong("rename") : REAL(rename)(from, to);
}

int link(const char* from, const char* to) {
  return is_due() ? go_wrong("link") : REAL(link)(from, to);
}
