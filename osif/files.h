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

enum class IOSTATUS { io_done = 1, io_end_of_file = 2, io_error = 3, io_truncated = 4 };
using enum IOSTATUS;

enum class FILEACCESS {
  read_access,
  write_access,
  append_access,
  read_update_access,
  write_update_access,
  append_update_access,
};
using enum FILEACCESS;

// An open file, or the nil file, which tests false: what a failed open gives and a close leaves.
// A file that is dropped is closed in silence, so a writer calls `close_file` and tests the result.
struct OSFILE {
  struct Closer {
    void operator()(std::FILE* stream) const;  // Leaves the standard streams open.
  };

  std::string name;
  std::unique_ptr<std::FILE, Closer> stream;

  explicit operator bool() const { return stream != nullptr; }
};

extern const OSFILE stdin_file, stdout_file, stderr_file;

OSFILE open_file(const std::string& name, FILEACCESS access, const MSGPROC& error);
IOSTATUS close_file(OSFILE& file, const MSGPROC& error);
const std::string& file_name(const OSFILE& file);

// True of every file: programs treat piped input as they treat typed input.
bool is_terminal(const OSFILE& file);

// Reads the next line, without its "\n" or "\r\n", into all but the last character of `buffer`.
// When that is full the result is `io_truncated`, and the next call goes on with the same line.
// The end of the file and errors are not remembered from call to call, so a terminal can be read
// again after either.
IOSTATUS read_line(const OSFILE& file, std::span<char> buffer, int& count, const MSGPROC& error);

// The same for a line of any length. After an error, `line` holds what was read before it.
IOSTATUS read_line(const OSFILE& file, std::string& line, const MSGPROC& error);

// `io_done` only if the whole buffer was filled.
IOSTATUS read_buf(const OSFILE& file, std::span<char> buffer, int& count, const MSGPROC& error);
IOSTATUS write_buf(const OSFILE& file, std::string_view text, const MSGPROC& error);
IOSTATUS update_disk(const OSFILE& file, const MSGPROC& error);

// Writes past any buffer. False, with errno set, on failure.
bool write_all(int descriptor, std::string_view text);

IOSTATUS set_pos(const OSFILE& file, std::int64_t position, const MSGPROC& error);
IOSTATUS get_file_position(const OSFILE& file, std::int64_t& position, const MSGPROC& error);

// Every byte of a file, as it is.
std::optional<std::string> read_file(const std::string& name, const MSGPROC& error);

// The same, with each "\r\n" as one newline.
std::optional<std::string> read_text_file(const std::string& name, const MSGPROC& error);

IOSTATUS delete_file(const std::string& name, const MSGPROC& error);
IOSTATUS rename_file(const std::string& from, const std::string& to, const MSGPROC& error);

// Creates an empty file that nobody else has, and gives its name, or "" on failure. An empty
// `directory` means TMPDIR, else /tmp.
std::string make_temp_filename(const std::string& directory, const std::string& prefix,
                               const MSGPROC& error);

using FILEDETAILS = struct stat;

// A name that leads nowhere gives nothing, and is not reported.
std::optional<FILEDETAILS> get_file_details(const std::string& name, const MSGPROC& error);
std::optional<FILEDETAILS> get_file_details(const OSFILE& file, const MSGPROC& error);

// Whether the name leads to neither a file nor a directory, but to a device or a pipe, which
// reading to the end could never finish, or never begin.
bool is_device_or_pipe(const std::string& name);

// An open directory, or null.
struct DirectoryCloser {
  void operator()(DIR* directory) const;
};
using OSDIR = std::unique_ptr<DIR, DirectoryCloser>;

OSDIR open_dir(const std::string& name, const MSGPROC& error);
void close_dir(OSDIR& directory, const MSGPROC& error);

// The next name, "." and ".." included. The end is reported like a failure, so callers pass
// `ignore_msg` and stop at the empty name.
std::string read_dir(const OSDIR& directory, const MSGPROC& error);

}  // namespace osif
