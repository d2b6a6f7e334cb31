// Member numbers. A united value records which member it holds by its place, from 1, among the
// members of its own mode, so the number has to be translated when it moves to another union.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quarvel/codegen/modes/mode_table.h"

namespace vantel::codegen {

// The number of the member of `united` that is `m`, FLEX apart. There must be one.
int find_mode(const ModeInfoTable& modes, Mode m, Mode united);

// 0 when `m` is not among them.
int member_number(Mode m, const std::vector<Mode>& members);

// How much greater each member's number is in `whole`, when `part` lies there as one run.
std::optional<int> member_offset(const std::vector<Mode>& part, const std::vector<Mode>& whole);

// A C string literal whose character i is the number in `target` of member i of `source`, or 0.
std::string member_conversion_table(const std::vector<Mode>& source,
                                    const std::vector<Mode>& target);

}  // namespace vantel::codegen
