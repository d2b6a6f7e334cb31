// Puts random programs through the kit: translates them, builds them with each C compiler, and
// compares what they print with what they must print.
//
// Starting a C compiler costs more than compiling one program, so a batch of programs is built as
// one executable. Any that does not pass there is tried again alone, just as a user would build it.
// Some of those of several modules are also tried with their first module translated again with
// another way of delivering structured values: the users as they were must fail to link or do as
// before, and once translated again must do as before.
#pragma once

#include <string>
#include <vector>

namespace oracle {

// Tells of each program that fails, and leaves it in failed/SEED/ with its C and both outputs.
// Returns their number.
int try_batch(int first_seed, int count, const std::vector<std::string>& compilers);

}  // namespace oracle
