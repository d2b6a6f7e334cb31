// Deflexing: sorts the modes into classes that share one C type. Two modes are in one class when
// they differ only in FLEX, for the front end freely takes a value of one as a value of the other.
// It never does so behind a REF or inside a PROC, and that is what makes the comparison end.
#pragma once

#include <vector>

#include "quarvel/codegen/modes/mode_table.h"

namespace vantel::codegen {

// Sets `deflexed` in every entry to the mode that stands for its class.
void find_deflexed_modes(std::vector<ModeInfo>& entries);

}  // namespace vantel::codegen
