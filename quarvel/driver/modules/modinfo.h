// The module information file, which carries a DECS module's interface to the modules that use it
// and to its own next translation. It is text, one field to a line:
//
//   9, mod_info, unique name, name, local context (3 lines), prelude context (3), type,
//      local unique name, prelude unique name, the options that its users follow
//   for each spec:  name, number, local level, prelude level, 1, length, the bytes in hexadecimal,
//                   unique name, change time, count
//   for each entry: unique name, five flags, whether an ALIEN text follows, and the definition
//                   text, all on one line; then the ALIEN text, if any, on lines of its own
//                   and closed by "-----"
//
// Names are padded with blanks to their full width, and a flag is "t" or "f". The options are
// command-line words between blanks. A file of version 8 is the same without them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "quarvel/driver/records/module_details.h"
#include "quarvel/driver/tracing/component_trace.h"

namespace vantel {

inline constexpr std::string_view modinfo_extension = ".m";

enum class ModinfoExtent { whole, up_to_specstring };

// Gives nothing for a file of another version or kind. Any other damage is the fatal error
// `invalid_keep_list`.
std::optional<ModuleDetails> parse_modinfo(std::string_view text, ModinfoExtent extent,
                                           const ComponentTrace& trace);

// A module whose options are not known is written as version 8.
std::string format_modinfo(const ModuleDetails& module);

// A module's or a spec's name as it stands in the file.
std::string padded_name(std::string name);

}  // namespace vantel
