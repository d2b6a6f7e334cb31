// How a mode is written in a diagnostic: by the name of a visible indication if there is one, and
// otherwise spelled out, but only so far as helps to recognise it.
#pragma once

#include <optional>
#include <string>

#include "quarvel/frontend/state/compilation.h"

namespace vantel::frontend {

// Nothing if the text would show the fault mode.
std::optional<std::string> mode_text(const Compilation& c, Mode mode);

}  // namespace vantel::frontend
