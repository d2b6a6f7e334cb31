// Counted loops whose subscripts are tested once, before the loop. While the body of such a loop is
// translated its code is held back, and each subscript of a row whose descriptor the loop cannot
// change is noted, if every one of its subscripts is the counter, or a value fixed before the loop,
// plus or minus a constant. At the end of the loop, the notes become one test of the counter's
// first and last values and of the fixed subscripts against the bounds, and the loop is written
// twice: a copy whose noted subscripts go untested, run when that test holds, and the loop as it
// was, run when it does not, so that a fault comes on the same turn and after the same effects as
// ever.
//
// Only the innermost counted loop of a nest is proved, so that no code is written more than
// twice: an enclosing one is given up, and written once as it is, as is a body that sets a label.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "vantel/codegen/values/value.h"

namespace vantel::codegen {

struct Emitter;

// A subscript of the form counter + offset, base + offset or offset alone.
struct SubscriptForm {
  bool counted = false;
  std::string base;  // A value fixed before the loop, if any.
  long long offset = 0;
};

struct ProvedAccess {
  std::string descriptor;
  bool vector = false;
  std::vector<SubscriptForm> subscripts;
};

struct HeldLoop {
  int number = 0;
  int level = 0;
  std::size_t holds = 0;  // Of the level's code, this loop's own among them.
  bool given_up = false;  // It is written once, as it is.
  Decno counter = no_decno;
  std::size_t first_declaration = 0;  // Identifiers of this serial number or later are its own.
  std::string first, step, limit;
  std::vector<ProvedAccess> accesses;
  std::size_t end_of_turn = 0;  // Where the code of a turn ends, in the held code.
};

// The loop's counter goes from `first` by `step` to `limit`, texts that give the same value at
// every turn. Returns the loop's number, which ends it, or 0 if it is not held.
int hold_counted_loop(Emitter& e, Decno counter, const std::string& first, const std::string& step,
                      const std::string& limit);

// The code of a turn ends here, save the test that leaves the loop.
void end_turn(Emitter& e, int loop);

// Writes the loop that `hold_counted_loop` began, whose code has now been written.
void write_counted_loop(Emitter& e, int loop);

// The code that follows must be written once, as it is: the current loop, if any, is given up.
void give_up_held_loop(Emitter& e);

// The macro for a subscript of `row`, marked if the current loop may prove it. Neither the row
// nor the subscripts are evaluated yet; `descriptor` is the text of the row's descriptor.
std::string index_macro(Emitter& e, const VALUE& row, std::span<const VALUE> subscripts,
                        const std::string& descriptor, const std::string& macro);

}  // namespace vantel::codegen
