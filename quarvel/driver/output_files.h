// The files that a translation leaves. Each is written whole or not at all, and none takes its
// place until all are safely on disk. The module information takes its place before the C file,
// so that a C file that is newer than its source always marks a whole translation, as make takes
// it to: wherever the run dies, the C is either the last translation's, with its module
// information, or older than the source, and make translates the module again.
#pragma once

#include <optional>
#include <string>

#include "quarvel/driver/output/unique_names.h"
#include "quarvel/driver/records/options.h"

namespace vantel {

// Also writes back the seed, and does so first: wherever the run dies, no file then holds a name
// that a later translation could draw again. When the seed cannot be written, neither is any file.
// When a directory cannot be synced once the files are in place, they stay there, with the error.
void write_output_files(const Options& options, const std::optional<std::string>& modinfo,
                        const std::optional<std::string>& c_text, UniqueNames& names);

}  // namespace vantel
