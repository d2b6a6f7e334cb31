// Exclusive locks that processes take for a span of their work, such as reading a shared file and
// writing it back.
#pragma once

#include <string>

namespace osif {

// Held on a file or a directory from a successful construction until destruction or the end of the
// process. What is locked must outlast every process that locks it: a file that is replaced by a
// rename cannot be its own lock, for a second process would lock the new file while the first
// holds the old. Its directory can.
class FileLock {
 public:
  FileLock() = default;
  explicit FileLock(const std::string& name);  // Waits while another process holds it.
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  ~FileLock();

  // False if there was nothing of that name to lock.
  explicit operator bool() const { return descriptor_ >= 0; }

 private:
  int descriptor_ = -1;
};

// What to lock for the use of a file that is replaced by a rename: the directory of the file that
// links lead to, so that every name for one file shares one lock.
std::string lock_for_file(const std::string& name);

}  // namespace osif
