// Counted loops whose subscripts are tested once, before the loop. While the body of such a loop is
// translated its code is held back, and each subscript of a row whose descriptor the loop cannot
// change is noted, if every one of its subscripts is the sum of the counter, a value fixed before
// the loop, and a constant, any of which may be missing and the first two negated, as in a[k - i].
// It goes from its value at the counter's first value to that at its last. At the end of the loop,
// the notes become one test of those values and of the fixed subscripts against the bounds, and the
// loop is written
// twice: a copy whose noted subscripts go untested, run when that test holds, and the loop as it
// was, run when it does not, so that a fault comes on the same turn and after the same effects as
// ever.
//
// A counted loop in the body of another joins its nest if its FROM, BY and TO are fixed before the
// outer loop and every subscript that it notes can be tested there too: the nest is then tested
// once, before its outermost loop, where each counter's first and last values are known, and a loop
// whose range is empty tests nothing that lies within it. A loop that cannot join is proved on its
// own, and the loop around it is given up and written once as it is, so that no code is written
// more than twice; so is a loop whose body sets a label. A loop that has joined keeps what it needs
// to be proved on its own, should the loop around it be given up later.
//
// A nest whose body reaches memory only through its noted subscripts, and by reading variables of
// their own, may have a third copy. If each row that it writes it never reads, and writes through
// one subscript whose last is the counter of the innermost loop, no turn of an innermost loop
// depends on another as long as the rows written lie apart from the others. Where the run-time
// finds them apart, and every row's last stride 1, that copy runs, telling the C compiler so.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vantel/codegen/values/value.h"

namespace vantel::codegen {

struct CEmitter;

// A value of the form counter + fixed value + offset, where the counter and the fixed value may
// each be negated or missing, as in i - 1, k - i, r + c, UPB a or 3.
struct SubscriptForm {
  int loop = 0;            // The held loop whose counter it holds, if it holds one.
  std::string counter;     // The C text of that counter.
  int sign = 1;            // The counter's: 1, or -1 where the form holds its negation.
  std::string base;        // The C text of the fixed value, if any.
  int base_sign = 1;       // The fixed value's.
  std::size_t serial = 0;  // The declaration of the fixed value.
  long long offset = 0;

  bool is_constant() const { return loop == 0 && base.empty(); }
  friend bool operator==(const SubscriptForm&, const SubscriptForm&) = default;
};

// The FROM, BY and TO parts of a counted loop, as forms.
struct RangeForms {
  SubscriptForm from, by, to;
};

// The C texts that give a counted loop's parts, and its step if that is a number.
struct LoopRange {
  std::string first, step, limit;
  std::optional<long long> step_number;
};

struct ProvedAccess {
  std::string descriptor;
  bool vector = false;
  bool side_by_side = false;  // Its last stride is known to be 1.
  bool stored = false;        // It is assigned to; else it is only read.
  std::size_t row_serial = 0;
  std::vector<SubscriptForm> subscripts;
};

struct HeldLoop {
  int number = 0;
  int level = 0;
  std::size_t holds = 0;  // Of the level's code, this loop's own among them.
  bool given_up = false;  // It is written once, as it is.
  bool may_collect = false;
  bool keeps_to_rows = true;  // Its body reaches memory only as a nest whose rows lie apart may.
  Decno counter = no_decno;
  std::size_t first_declaration = 0;  // Identifiers of this serial number or later are its own.
  LoopRange range;
  std::optional<RangeForms> forms;  // If every part is a form.
  std::vector<ProvedAccess> accesses;
  std::size_t statement_start = 0;  // Where its C loop statement begins, in the held code.
  std::size_t end_of_turn = 0;      // Where the code of a turn ends, in the held code.
  std::string code;                 // Once the loop has ended and joined the one around it.
  std::vector<HeldLoop> joined;     // The loops that have joined its nest, each once in its code.
};

// The form of an INT value that is yet to be evaluated, if it has one.
std::optional<SubscriptForm> form_of(CEmitter& e, const Value& value);

// The loop's counter goes from `range.first` by `range.step` to `range.limit`, texts that give the
// same value at every turn. Returns the loop's number, which ends it, or 0 if it is not held.
int hold_counted_loop(CEmitter& e, Decno counter, LoopRange range, std::optional<RangeForms> forms);

// The loop's C statement begins here, after the test whether it has any turns.
void begin_loop_statement(CEmitter& e, int loop);

// The code of a turn ends here, save the test that leaves the loop.
void end_turn(CEmitter& e, int loop);

// Writes the loop that `hold_counted_loop` began, whose code has now been written.
void write_counted_loop(CEmitter& e, int loop);

// The code that follows must be written once, as it is: every loop held at this level is given up.
void give_up_held_loop(CEmitter& e);

// The code that follows, at this level or at `level`, may collect: the untested copy of each loop
// held there shows the collector its rows on every turn.
void note_collection(CEmitter& e);
void note_collection(CEmitter& e, int level);

// Before a tree is evaluated: notes, for the loops held at this level, whether it reaches memory
// only as a nest whose rows lie apart may. It marks a subscript whose element is only read or only
// assigned to.
void note_memory_use(CEmitter& e, Value& value);

// The macro for a subscript of `row`, marked if the current loop may prove it. Neither the row
// nor the subscripts are evaluated yet; `descriptor` is the text of the row's descriptor, and
// `use` is what note_memory_use marked.
std::string index_macro(CEmitter& e, const Value& row, std::span<const Value> subscripts,
                        const std::string& descriptor, const std::string& macro, ValueFlags use);

}  // namespace vantel::codegen
