// File names and command words: splitting them, completing them, and substituting $NAME.
// There are no wildcards.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "osif/messages.h"

namespace osif {

// `whole` is the other three together.
struct FileNameParts {
  std::string whole;
  std::string directory;  // Up to and including the last "/" or ":".
  std::string name;
  std::string extension;  // From the first "." after the directory.
};

FileNameParts split_file_name(std::string_view name);

// Takes each part that `name` lacks from `default_name`.
FileNameParts merge_file_names(std::string_view name, std::string_view default_name);

// Substitutes variables, then merges with the default. After a failure all parts are empty.
FileNameParts expand_file_name(std::string_view name, std::string_view default_name,
                               const MessageProcedure& error);

// `first`, then the blank-separated words of `line`, in which ", ' and ` quote.
std::vector<std::string> split_words(std::string_view first, std::string_view line);

constexpr std::size_t max_expansion_length = 4999;

enum class Expansion {
  expanded = 0,
  no_variables = 1,
  undefined = 2,  // A variable is unset or empty, and that was not allowed.
  several = 3,    // Expanded, but to a text with a blank that names no file.
  too_long = 4,
};

// Leaves `result` alone for `undefined` and `too_long`.
Expansion expand_env_vars(std::string_view text, std::string& result, bool undefined_allowed);

// Reports `undefined` and `too_long`, and empties `result` for them.
Expansion shell_expand(std::string_view text, std::string& result, const MessageProcedure& error);

}  // namespace osif
