/*
 * Holds an exclusive flock for as long as a FileLock object lives. A descriptor of -1 means that
 * no lock is held, and failure is not reported in any other way.
 */
#include "osif/lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace osif {

// The file must already exist, as O_CREAT is not given. Reading access is enough for flock, so a
// directory will do.
FileLock::FileLock(const std::string& name)
    : descriptor_(open(name.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (descriptor_ < 0) return;
  int result = 0;
  do result = flock(descriptor_, LOCK_EX);
  while (result != 0 && errno == EINTR);
  if (result == 0) return;
  close(descriptor_);
  descriptor_ = -1;
}

FileLock::FileLock(FileLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  // The old descriptor passes to `other`, whose destructor closes it.
  std::swap(descriptor_, other.descriptor_);
  return *this;
}

// Closing the last descriptor of the file releases the lock.
FileLock::~FileLock() {
  if (descriptor_ >= 0) close(descriptor_);
}

std::string lock_for_file(const std::string& name) {
  std::error_code failed;
  // Resolving links and ".." lets different spellings of one path lead to the same directory.
  const std::filesystem::path place =
      std::filesystem::weakly_canonical(std::filesystem::absolute(name, failed), failed);
  const std::filesystem::path directory =
      (failed ? std::filesystem::path(name) : place).parent_path();
  return directory.empty() ? "." : directory.string();
}

}  // namespace osif
