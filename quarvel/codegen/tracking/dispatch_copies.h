// WHILE loops whose body dispatches on a CASE clause, as an interpreter does. Written as it stands,
// every part jumps back to one place, where the test, the statements before the CASE and the
// switch are worked out; that one indirect jump has to predict every part's successor, and where
// its code straddles a line of the processor's code cache each turn takes longer, by as much as a
// third. So the switch is written again at the end of each part, after the rest of the turn, the
// test and those statements: each part then goes on to the next by an indirect jump of its own,
// and no turn jumps back to a common place.
//
// The parts stay where they were, once each; what is copied is the turn around them, which must be
// short and hold no label. The loop's code is written with dispatch marks (see c_text.h) at the
// start of its body, around the switch and its parts, and at the end of the turn. The outermost
// loop around it settles them when it is written out, so that no copy of a loop around writes the
// same labels twice; a body that turns out to be anything else keeps its switch.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vantel::codegen {

// The text of a loop or of its copies, each dispatch written again at the end of each of its parts
// where that can be done, and every dispatch mark taken out. Labels are named by `next_name`.
std::string with_dispatch_copies(std::string_view text,
                                 const std::function<std::string()>& next_name);

}  // namespace vantel::codegen
