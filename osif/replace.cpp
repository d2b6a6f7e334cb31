#include "osif/replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <utility>

#include "osif/errors.h"
#include "osif/signals.h"

namespace osif {
namespace {

namespace fs = std::filesystem;

constexpr mode_t new_file_mode = 0666;
constexpr mode_t permission_bits = 07777;

// Whether `file` is in `directory`, once links are followed.
bool lies_in(const fs::path& file, const fs::path& directory) {
  std::error_code failed;
  const fs::path place = fs::weakly_canonical(fs::absolute(file, failed), failed);
  const fs::path folder =
      fs::weakly_canonical(fs::absolute(directory.empty() ? "." : directory, failed), failed);
  return !failed && place.parent_path() == folder;
}

// Where a write to `name` would land, whether or not a file is there yet.
fs::path follow_links(const fs::path& name, bool within_directory = false) {
  constexpr int max_links = 40;
  fs::path target = name;
  for (int links = 0; links < max_links; ++links) {
    std::error_code not_a_link;
    const fs::path next = fs::read_symlink(target, not_a_link);
    if (not_a_link) break;
    target = target.parent_path() / next;
  }
  if (within_directory && target != name && !lies_in(target, name.parent_path())) return name;
  return target;
}

// Opens a new file beside `target`, and sets `name` only if it does.
int create_beside(const fs::path& target, mode_t mode, std::string& name) {
  for (int attempt = 0;; ++attempt) {
    const fs::path candidate =
        target.parent_path() / (".new-" + std::to_string(getpid()) + "-" + std::to_string(attempt));
    const int descriptor =
        open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor >= 0) name = candidate;
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
}

// Opens what stands in for a file: a temporary like it or, for a device, the device itself. A link
// that is still in the target's place is one not to be written through, and is replaced like a
// file that is not there.
int open_stand_in(const std::string& target, const Staging& how, std::string& temporary) {
  const std::optional<mode_t> permissions = how.permissions;
  FileDetails old;
  const bool found = lstat(target.c_str(), &old) == 0;
  if (!found || S_ISLNK(old.st_mode)) {
    if ((!found && errno != ENOENT) || target.empty()) return -1;
    const int descriptor = create_beside(target, permissions.value_or(new_file_mode), temporary);
    if (descriptor >= 0 && permissions) fchmod(descriptor, *permissions);  // Past the umask.
    return descriptor;
  }
  if (!S_ISREG(old.st_mode) && !S_ISDIR(old.st_mode) && how.ordinary_only) {
    errno = EEXIST;  // The name is taken by what is not a file.
    return -1;
  }
  if (!S_ISREG(old.st_mode)) return open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (access(target.c_str(), W_OK) != 0) return -1;

  const mode_t mode = permissions.value_or(old.st_mode & permission_bits);
  const int descriptor = create_beside(target, mode, temporary);
  if (descriptor >= 0) {
    // Not every user may give a file away, and not every file system has permissions.
    [[maybe_unused]] const int owned = fchown(descriptor, old.st_uid, old.st_gid);
    fchmod(descriptor, mode);
  }
  return descriptor;
}

bool write_and_close(int descriptor, std::string_view content, bool sync,
                     std::optional<FileDetails>& written) {
  const HeldSignals held;
  if (write_all(descriptor, content) && (!sync || fsync(descriptor) == 0)) {
    if (FileDetails details; fstat(descriptor, &details) == 0) written = details;
    return close(descriptor) == 0;
  }
  const int cause = errno;
  close(descriptor);
  errno = cause;
  return false;
}

// A rename is on the disk once the directory that holds the name is.
bool sync_directory_of(const fs::path& file) {
  const fs::path directory = file.parent_path().empty() ? "." : file.parent_path();
  const int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool synced = fsync(descriptor) == 0;
  const int cause = errno;
  close(descriptor);
  errno = cause;
  return synced;
}

}  // namespace

StagedFile::StagedFile(const std::string& name, std::string_view content,
                       const MessageProcedure& error, const Staging& how)
    : name_(name), target_(follow_links(name, how.links_within_directory)), durable_(how.durable) {
  const int descriptor = open_stand_in(target_, how, temporary_);
  const bool temporary = !temporary_.empty();
  if (descriptor >= 0 && write_and_close(descriptor, content, durable_ && temporary, written_)) {
    if (!temporary) written_.reset();
    return;
  }
  written_.reset();
  discard();
  raise_errno(descriptor < 0 ? OsError::open_failed : OsError::write_failed, name_, error);
}

StagedFile::StagedFile(StagedFile&& other) noexcept { *this = std::move(other); }

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  name_.swap(other.name_);
  target_.swap(other.target_);
  temporary_.swap(other.temporary_);
  std::swap(durable_, other.durable_);
  std::swap(renamed_, other.renamed_);
  written_.swap(other.written_);
  other.discard();
  return *this;
}

// A file that was placed but never settled, because another of its kind failed, is still made to
// last.
StagedFile::~StagedFile() {
  if (durable_ && renamed_) sync_directory_of(target_);
  discard();
}

IoStatus StagedFile::commit(const MessageProcedure& error) {
  const IoStatus placed = place(error);
  return placed == io_done ? settle(error) : placed;
}

IoStatus StagedFile::place(const MessageProcedure& error) {
  if (!*this) return io_error;
  if (temporary_.empty()) return io_done;
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) return conclude(false, error);
  temporary_.clear();
  renamed_ = true;
  return io_done;
}

IoStatus StagedFile::settle(const MessageProcedure& error) {
  if (!*this) return io_error;
  if (!temporary_.empty()) return commit(error);
  return conclude(!(durable_ && renamed_) || sync_directory_of(target_), error);
}

IoStatus StagedFile::commit_new(const MessageProcedure& error) {
  if (temporary_.empty()) return commit(error);
  if (link(temporary_.c_str(), target_.c_str()) == 0)
    return conclude(!durable_ || sync_directory_of(target_), error);
  // A file system without hard links can only look before it renames.
  if (errno == EPERM && access(target_.c_str(), F_OK) != 0) return commit(error);
  return conclude(false, error);
}

// Leaves errno alone.
void StagedFile::discard() {
  const int cause = errno;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  target_.clear();
  renamed_ = false;
  errno = cause;
}

IoStatus StagedFile::conclude(bool placed, const MessageProcedure& error) {
  discard();
  if (placed) return io_done;
  raise_errno(OsError::write_failed, name_, error);
  return io_error;
}

IoStatus replace_file(const std::string& name, std::string_view content,
                      const MessageProcedure& error, const Staging& how) {
  return StagedFile(name, content, error, how).commit(error);
}

bool same_file(const std::string& a, const std::string& b) {
  std::error_code failed;
  const auto place = [&](const std::string& name) {
    const fs::path path = fs::weakly_canonical(fs::absolute(follow_links(name), failed), failed);
    return failed ? fs::path(name) : path;
  };
  return fs::equivalent(a, b, failed) || place(a) == place(b);
}

}  // namespace osif
