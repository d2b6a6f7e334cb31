// Finding and reading the files that a translation starts from.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "osif/files.h"
#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/records/options.h"

namespace vantel {

// The nil file if it cannot be read, or is not a plain file: a directory, a device or a FIFO.
osif::OsFile open_input(const std::string& name);

// The first file of this name that opens, or the nil file. An empty directory is the root. With a
// `refusal`, a device or a FIFO of this name on the way is that fatal error.
osif::OsFile open_along_path(const SearchPath& path, const std::string& name,
                             std::optional<Message> refusal = {});

// The rest of the file, or its next `limit` bytes. Nothing if a read fails.
std::optional<std::string> read_text(const osif::OsFile& file,
                                     std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace vantel
