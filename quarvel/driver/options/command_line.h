// Reads the settings: first the environment, then the command line, whose words therefore override
// the environment's and put their directories in front of its own.
#pragma once

#include <optional>

#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/records/options.h"

namespace vantel {

// Takes the words from `config.arguments`, and records in `config` what else it consults. Gives
// nothing when the command line asks only for the version.
std::optional<Options> read_options(ConfigInfo& config, const RunStreams& console,
                                    Diagnostics& diagnostics);

// The options that give `interface`, as a command line would give them, between single blanks.
// Empty for the defaults.
std::string interface_words(const InterfaceOptions& interface);
// Gives nothing where the words are not such options.
std::optional<InterfaceOptions> read_interface_words(std::string_view words);

}  // namespace vantel
