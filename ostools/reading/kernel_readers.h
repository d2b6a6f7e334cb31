// The readers of the kinds of parameter that every program has.
#pragma once

#include <optional>

#include "ostools/reading/scanner.h"
#include "ostools/reading/syntax.h"

namespace ostools {

ReaderList kernel_readers();

// The text of a trim is its two bounds, as in "3,7" and ".,7".
constexpr char bound_separator = ',';
constexpr std::string_view absent_bound = ".";

// The rest are for building further readers.

constexpr std::string_view opsymbols = "+-*/%<>=:.$#^@";
bool is_opsymbol(char c);

// A number that begins at the very next character. The character after it has been read.
std::optional<int> read_integer(Scanner& scanner);

Item read_number_text(Scanner& scanner, ReadMode mode);
Item read_identifier_text(Scanner& scanner, ReadMode mode, std::string_view kind_name);
Item read_function_name_text(Scanner& scanner, ReadMode mode);
Item read_string_item(Scanner& scanner);

// Like `check_item_end`, but any of `stops` may end the item too, and is left to be read.
Item finish_item(Scanner& scanner, Item item, std::string_view kind_name, std::string_view stops);

}  // namespace ostools
