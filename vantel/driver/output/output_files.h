// The files that a translation leaves. Each is written whole or not at all, and none takes its
// place until all are safely on disk. The C file takes its place before the module information,
// so that module information that is in place always has its C.
#pragma once

#include <optional>
#include <string>

#include "vantel/driver/options/options.h"
#include "vantel/driver/output/unique_names.h"

namespace vantel {

// Also writes back the seed, and does so first: wherever the run dies, no file then holds a name
// that a later translation could draw again. When the seed cannot be written, neither is any file.
void write_output_files(const Options& options, const std::optional<std::string>& modinfo,
                        const std::optional<std::string>& c_text, UniqueNames& names);

}  // namespace vantel
