// Whole-or-nothing writing of files.
//
// The new content goes to a temporary file beside the old one, and takes its place by a rename only
// when every write and the close have succeeded. Whatever fails, and wherever the process dies, the
// name leads to the old content or to the new; for a durable file, wherever the machine dies too. A
// replaced file keeps its permissions unless others are asked for, a symbolic link keeps pointing
// at it, and a file that may not be written is not replaced. Every failure is reported as an error
// in opening or writing the named file. No signal is delivered on the way.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "osif/files.h"

namespace osif {

// How a file is written, beyond its content.
struct Staging {
  std::optional<mode_t> permissions;  // In place of those of the file that is replaced.

  // The file is synced before it takes the name, and its directory after, and a failure of either
  // is a failure to write it.
  bool durable = false;

  // A symbolic link in the file's place is written through only to a file in the directory of the
  // name. One that leads elsewhere is itself replaced.
  bool links_within_directory = false;

  // A device or a FIFO in the file's place, or where a link leads, is refused as a file that cannot
  // be opened, and left alone. Otherwise it is opened and written in place.
  bool ordinary_only = false;
};

// New content that is safely on disk but not yet in place. The temporary is made afresh, never
// through a link. Files that belong together are all
// staged before the first is committed. One that is dropped uncommitted leaves no trace.
class StagedFile {
 public:
  StagedFile() = default;
  StagedFile(const std::string& name, std::string_view content, const MessageProcedure& error,
             const Staging& how = {});
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&& other) noexcept;
  ~StagedFile();

  // False if the staging failed.
  explicit operator bool() const { return !target_.empty(); }

  // Gives the file its name and then, for a durable file, syncs its directory.
  IoStatus commit(const MessageProcedure& error);

  // `commit` in its two halves, for files that belong together: each is placed, and only then is
  // each settled, so that a directory that cannot be synced leaves all of them in their places. A
  // file that is settled unplaced is committed.
  IoStatus place(const MessageProcedure& error);
  IoStatus settle(const MessageProcedure& error);

  // Like `commit`, but fails if the name is already taken.
  IoStatus commit_new(const MessageProcedure& error);

  // The file as it was written, which the name leads to once it has been committed. None for a
  // device, or if the staging failed.
  const std::optional<FileDetails>& written() const { return written_; }

 private:
  void discard();
  IoStatus conclude(bool placed, const MessageProcedure& error);

  std::string name_;       // As the caller gave it, for messages.
  std::string target_;     // With symbolic links followed.
  std::string temporary_;  // Empty for a device, which has been written directly, or once placed.
  bool durable_ = false;
  bool renamed_ = false;  // Its directory has a new entry, which a durable file must sync.
  std::optional<FileDetails> written_;
};

// Stages and commits.
IoStatus replace_file(const std::string& name, std::string_view content,
                      const MessageProcedure& error, const Staging& how = {});

// Whether two names lead to one file, or would once it is written.
bool same_file(const std::string& a, const std::string& b);

}  // namespace osif
