/*
 * Opens plain files by name, alone or along a list of directories, and reads their text in pieces.
 * open_along_path tries its candidates through open_input, and read_text takes up to a limit from
 * an open file.
 */
#include "quarvel/driver/input/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace vantel {

// Opened without waiting, since a FIFO would wait for a writer, and then made to wait again.
osif::OsFile open_input(const std::string& name) {
  const int descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return {};
  struct stat details;
  std::FILE* stream = nullptr;
  if (fstat(descriptor, &details) == 0 && S_ISREG(details.st_mode) &&
      fcntl(descriptor, F_SETFL, 0) == 0)
    stream = fdopen(descriptor, "r");
  // Until fdopen succeeds the descriptor belongs to this function, which must close it; afterwards
  // closing the stream does so.
  if (!stream) {
    close(descriptor);
    return {};
  }
  return {name, std::unique_ptr<std::FILE, osif::OsFile::Closer>(stream)};
}

osif::OsFile open_along_path(const SearchPath& path, const std::string& name,
                             std::optional<Message> refusal) {
  for (const std::string& directory : path) {
    const std::string candidate = directory + "/" + name;
    if (osif::OsFile file = open_input(candidate)) return file;
    if (refusal && osif::is_device_or_pipe(candidate)) fatal_message(*refusal);
  }
  return {};
}

std::optional<std::string> read_text(const osif::OsFile& file, std::size_t limit) {
  std::string text;
  char buffer[BUFSIZ];
  for (auto status = osif::io_done; status == osif::io_done && text.size() < limit;) {
    int count = 0;
    // With a limit of 10 and 6 bytes read, at most 4 more are asked for.
    const std::size_t wanted = std::min(sizeof buffer, limit - text.size());
    status = osif::read_buf(file, {buffer, wanted}, count, osif::ignore_msg);
    if (status == osif::io_error) return std::nullopt;
    text.append(buffer, count);
  }
  return text;
}

}  // namespace vantel
