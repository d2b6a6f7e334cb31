/*
 * Opens input files, alone or by trying the directories of a path in order, and reads their text
 * up to a limit; failures come back as empty results, without a message.
 */
#include "vantel/driver/input/files.h"

#include <algorithm>
#include <cstdio>

namespace vantel {

osif::OSFILE open_input(const std::string& name) {
  osif::OSFILE file = osif::open_file(name, osif::read_access, osif::ignore_msg);
  const auto details = file ? osif::get_file_details(file, osif::ignore_msg) : std::nullopt;
  // A directory is refused like a file that cannot be opened, so a search along a path goes on
  // past it.
  if (!details || S_ISDIR(details->st_mode)) return {};
  return file;
}

osif::OSFILE open_along_path(const SearchPath& path, const std::string& name) {
  for (const std::string& directory : path)
    if (osif::OSFILE file = open_input(directory + "/" + name)) return file;
  return {};
}

std::optional<std::string> read_text(const osif::OSFILE& file, std::size_t limit) {
  std::string text;
  char buffer[BUFSIZ];
  for (auto status = osif::io_done; status == osif::io_done && text.size() < limit;) {
    int count = 0;
    // The last request is cut to what the limit leaves: with a limit of 10 and 8 bytes read, it
    // asks for 2.
    const std::size_t wanted = std::min(sizeof buffer, limit - text.size());
    status = osif::read_buf(file, {buffer, wanted}, count, osif::ignore_msg);
    if (status == osif::io_error) return std::nullopt;
    text.append(buffer, count);
  }
  return text;
}

}  // namespace vantel
