// Files and directories, over the C library's buffered streams.
//
// Each failure is told twice: to the error procedure, and in the result. A transfer that a signal
// interrupts delivers the signal and carries on. Child programs inherit no file opened here.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "osif/messages.h"

namespace osif {

enum class IoStatus { io_done = 1, io_end_of_file = 2, io_error = 3, io_truncated = 4 };
using enum IoStatus;

enum class FileAccess {
  read_access,
  write_access,
  append_access,
  read_update_access,
  write_update_access,
  append_update_access,
};
using enum FileAccess;

// An open file, or the nil file, which tests false: what a failed open gives and a close leaves.
// A file that is dropped is closed in silence, so a writer calls `close_file` and tests the result.
struct OsFile {
  struct Closer {
    void operator()(std::FILE* stream) const;  // Leaves the standard streams open.
  };

  std::string name;
  std::unique_ptr<std::FILE, Closer> stream;

  explicit operator bool() const { return stream != nullptr; }
};

extern const OsFile stdin_file, stdout_file, stderr_file;

OsFile open_file(const std::string& name, FileAccess access, const MessageProcedure& error);
IoStatus close_file(OsFile& file, const MessageProcedure& error);
const std::string& file_name(const OsFile& file);

// True of every file: programs treat piped input as they treat typed input.
bool is_terminal(const OsFile& file);

// Reads the next line, without its "\n" or "\r\n", into all but the last character of `buffer`.
// When that is full the result is `io_truncated`, and the next call goes on with the same line.
// The end of the file and errors are not remembered from call to call, so a terminal can be read
// again after either.
IoStatus read_line(const OsFile& file, std::span<char> buffer, int& count,
                   const MessageProcedure& error);

// The same for a line of any length. After an error, `line` holds what was read before it.
IoStatus read_line(const OsFile& file, std::string& line, const MessageProcedure& error);

// `io_done` only if the whole buffer was filled.
IoStatus read_buf(const OsFile& file, std::span<char> buffer, int& count,
                  const MessageProcedure& error);
IoStatus write_buf(const OsFile& file, std::string_view text, const MessageProcedure& error);
IoStatus update_disk(const OsFile& file, const MessageProcedure& error);

// Writes past any buffer. False, with errno set, on failure.
bool write_all(int descriptor, std::string_view text);

IoStatus set_pos(const OsFile& file, std::int64_t position, const MessageProcedure& error);
IoStatus get_file_position(const OsFile& file, std::int64_t& position,
                           const MessageProcedure& error);

// Every byte of a file, as it is.
std::optional<std::string> read_file(const std::string& name, const MessageProcedure& error);

// The same, with each "\r\n" as one newline.
std::optional<std::string> read_text_file(const std::string& name, const MessageProcedure& error);

IoStatus delete_file(const std::string& name, const MessageProcedure& error);
IoStatus rename_file(const std::string& from, const std::string& to, const MessageProcedure& error);

// Creates an empty file that nobody else has, and gives its name, or "" on failure. An empty
// `directory` means TMPDIR, else /tmp.
std::string make_temp_filename(const std::string& directory, const std::string& prefix,
                               const MessageProcedure& error);

using FileDetails = struct stat;

// A name that leads nowhere gives nothing, and is not reported.
std::optional<FileDetails> get_file_details(const std::string& name, const MessageProcedure& error);
std::optional<FileDetails> get_file_details(const OsFile& file, const MessageProcedure& error);

// Whether the name leads to neither a file nor a directory, but to a device or a pipe, which
// reading to the end could never finish, or never begin.
bool is_device_or_pipe(const std::string& name);

// An open directory, or null.
struct DirectoryCloser {
  void operator()(DIR* directory) const;
};
using OsDirectory = std::unique_ptr<DIR, DirectoryCloser>;

OsDirectory open_dir(const std::string& name, const MessageProcedure& error);
void close_dir(OsDirectory& directory, const MessageProcedure& error);

// The next name, "." and ".." included. The end is reported like a failure, so callers pass
// `ignore_msg` and stop at the empty name.
std::string read_dir(const OsDirectory& directory, const MessageProcedure& error);

}  // namespace osif
