// The declarations of the user modes' C types, in an order that C accepts however the modes refer
// to one another: a part before the whole that holds it, and a bare tag wherever that is enough.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "vantel/codegen/modes/c_types.h"

namespace vantel::codegen {

struct TypedefOptions {
  bool verbose = false;  // Each type is followed by its mode, as a comment.
  int trace_level = 0;   // Of the component "modes".
  std::function<void(std::string_view)> put_trace_line;
};

// Whole lines.
std::string c_typedefs(const ModeTable& modes, CTypes& types, const TypedefOptions& options);

}  // namespace vantel::codegen
