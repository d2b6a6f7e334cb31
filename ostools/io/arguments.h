// Reading a program's arguments, with a second and a third chance at the terminal.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ostools/io/console.h"

namespace ostools {

// Takes the following argument, such as the value of an option; "" when there are no more.
using NextArgument = std::function<std::string()>;

struct ArgumentReader {
  std::function<void()> start;  // Forgets what an earlier attempt has stored.
  std::function<bool(const std::string& argument, const NextArgument& next)> accept;
  std::function<bool(bool accepted)> final_check = [](bool accepted) { return accepted; };
};

// A line without arguments counts as refused. The third refusal is fatal.
void read_arguments(const Console& console, std::string_view prompt, const ArgumentReader& reader);

enum class Existence { must_exist, must_not_exist };

// Completes `argument` from the default name and stores it in `result`, which must still be empty,
// or says what is wrong with it. `kind` is a word such as "Input".
bool file_name_argument(Console& console, std::string_view argument, std::string_view kind,
                        std::string_view default_name, std::string& result, Existence existence);

}  // namespace ostools
