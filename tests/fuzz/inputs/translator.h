// Runs quarvel in this process, and judges how it ends.
#pragma once

#include <string>
#include <vector>

namespace fuzz {

// Whether the translation succeeded. It is a fault if the status and the messages disagree, or if
// the translator blames itself for anything but its known limits.
bool translate(std::vector<std::string> arguments);

}  // namespace fuzz
