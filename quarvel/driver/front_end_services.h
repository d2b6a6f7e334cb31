// Everything the front end may ask of the driver. It opens no file itself: source lines come in,
// imperatives and errors go out, and other modules are known by their details alone.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "quarvel/driver/char_table.h"
#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/messages.h"
#include "quarvel/driver/records/imperative.h"

namespace vantel {

struct FrontEndServices {
  // The next line after star-edit, valid until the next call; nothing at the end of the source.
  std::function<std::optional<std::string_view>()> read_source_line;
  std::function<void(const Imperative&, int stream)> put_imperative;
  // Column 0 means none; line 0 means the line that reading has reached.
  std::function<void(std::string_view text, int column, int line)> report_error_text;
  std::function<ModuleDetails(std::string_view name, SoughtName, bool composition)>
      give_module_details;

  CharTable char_table;
  LengthNaming length_naming;
  bool optbool;  // AND and OR stand for ANDTH and OREL.
};

}  // namespace vantel
