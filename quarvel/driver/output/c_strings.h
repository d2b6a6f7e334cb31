// The characters of string denotations, on their way from the source into C.
#pragma once

#include <string>
#include <string_view>

#include "quarvel/driver/diagnostics.h"

namespace vantel {

// The inside of a C literal. A single quote is escaped only when it is the whole text, as it is in
// a character constant.
std::string c_string_text(std::string_view text);

// The inside of a C comment: nothing in it ends the comment or opens another.
std::string c_comment_text(std::string_view text);

// `text` is numbers in `radix`, each ended by one blank or by the end, and each gives a character.
// Radix 0 means that it is the characters themselves.
std::string radix_string_to_chars(std::string_view text, int radix, Diagnostics& diagnostics);

}  // namespace vantel
