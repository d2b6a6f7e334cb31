// Counted loops whose subscripts are tested once, before the loop. While the body of such a loop is
// translated its code is held back, and each subscript of a row whose descriptor the loop cannot
// change is noted, if every one of its subscripts is the sum of the counter, a value fixed before
// the loop, and a constant, any of which may be missing and the first two negated, as in a[k - i].
// It goes from its value at the counter's first value to that at its last. At the end of the loop,
// the notes become one test of those values and of the fixed subscripts against the bounds, and the
// loop is written twice: a copy whose noted subscripts go untested, run when that test holds, and
// the loop as it was, run when it does not, so that a fault comes on the same turn and after the
// same effects as ever.
//
// A counted loop in the body of another joins its nest if its FROM, BY and TO are fixed before the
// outer loop and every subscript that it notes can be tested there too: the nest is then tested
// once, before its outermost loop, where each counter's first and last values are known, and a loop
// whose range is empty tests nothing that lies within it. A loop that cannot join is proved on its
// own, where it stands in the body of the loop around it, and so in each copy of that loop's nest,
// which tests the subscripts of its own loops alone. Such a nest joins no nest around it, and the
// loop around it is given up and written once as it is, so that no copy is made of a copy of a
// copy; so is a loop whose body sets a label. The untested copy of such a nest, or of a WHILE loop
// around such a loop, tells the C compiler that its subscripts lie within their bounds, as their
// tests would have, for its value ranges to use in the tests of the loops within. A
// loop that has joined keeps what it needs to be proved on its own, should the loop around it be
// given up later.
//
// A WHILE loop, with no other parts, is held in the same way, and its subscripts may hang on INT
// variables of its routine that it steps by one, each only up or only down. A conjunct of its test
// that sets a variable a bound fixed before the loop gives the variable's range at the test of
// every turn that runs, be it joined to the others by AND or by ANDTH; the steps taken since, at
// least and at most along the ways through the body, move it on from there. A step counts for the
// subscripts noted after it on its way where it is written in the body itself, or in a part of a
// choice clause whose code follows all that the loop has noted before the clause; a step anywhere
// else, as in a clause within a formula, whose code is written where its value is worked out,
// counts for every subscript of the loop. A variable without a bound, stepped at most once a turn,
// stays within as many steps as the loop has turns, where every way through a turn, through
// whichever parts of its choice clauses, steps the variables with bounds at least once between
// them. Each subscript is proved or not on its own. Nothing else may change the variables while the
// loop runs: every load of them in the routine is followed, and the test holds a constant,
// declared when the routine ends, that is 1 only if each load read the value, or stepped or
// assigned it where nothing else was wanted of it.
//
// A variable may also be stepped in loops within the body, any number of times but still only one
// way: it then never lies behind its value before the loop, though how far ahead is not known. A
// subscript of it, alone in its brackets, that lies within its bounds before the loop is then
// tested against the bound ahead alone, as in a partition, whose inner loops step i up and j down
// until an element stops them. An inner WHILE loop that can prove none of its subscripts leaves
// them to the WHILE loop around it, which tests them once, before it, for every turn of both.
//
// A nest whose body reaches memory only through its noted subscripts, and by reading variables of
// their own, may have a third copy. If each row that it writes it never reads, and writes through
// one subscript whose last is the counter of the innermost loop, no turn of an innermost loop
// depends on another as long as the rows written lie apart from the others. Where the run-time
// finds them apart, and every row's last stride 1, that copy runs, telling the C compiler so.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "quarvel/codegen/state/proven_loops.h"

namespace vantel::codegen {

struct CEmitter;

// The generator of a row, in the routine being written, is given these bounds, yet to be evaluated:
// the upper bound of a vector, or the lower and upper of each dimension.
void note_generator_bounds(CEmitter& e, bool of_vector, std::span<const Value> bounds);

// The routine whose call is `initial`, if it is that of a generator whose bounds are constants.
std::optional<DeclarationNumber> constant_generator(const CEmitter& e, const Value& initial);

// The identifier that has just been declared holds the row that the generator made.
void note_generated_row(CEmitter& e, DeclarationNumber identifier, DeclarationNumber generator);

// The form of an INT value that is yet to be evaluated, if it has one.
std::optional<SubscriptForm> form_of(CEmitter& e, const Value& value);

// The loop's counter goes from `range.first` by `range.step` to `range.limit`, texts that give the
// same value at every turn. Returns the loop's number, which ends it, or 0 if it is not held.
int hold_counted_loop(CEmitter& e, DeclarationNumber counter, LoopRange range,
                      std::optional<RangeForms> forms);

// A loop with no parts but perhaps its WHILE part, whose test and body may step variables by one.
// Returns the loop's number, which ends it, or 0 if it is not held.
int hold_stepping_loop(CEmitter& e);

// The loop's test is written between these.
void begin_loop_test(CEmitter& e, int loop);
void end_loop_test(CEmitter& e, int loop);

// Where the code of a choice clause goes. `own_hold` where it is held for the clause alone, to be
// written where its value is worked out; `nothing_waits` where no value of the phrase that it
// begins or lies in waits around it to be worked out, so that its code follows all that the phrase
// has written before it.
struct ChoicePlace {
  bool own_hold = false;
  bool nothing_waits = false;
};

// While it lives, the parts of a choice clause are written: a step that one takes may not be taken,
// but is taken on the ways through that part.
class ChoiceParts {
 public:
  ChoiceParts(CEmitter& e, ChoicePlace place);
  ~ChoiceParts();
  ChoiceParts(const ChoiceParts&) = delete;
  ChoiceParts& operator=(const ChoiceParts&) = delete;

  // A part begins; `otherwise` where it is chosen when no other part is, as an ELSE or OUT part.
  void begin_part(bool otherwise = false);

 private:
  CEmitter& e_;
};

// While it lives, the operands of an ANDTH are written, into the temporary that `close` is then
// given. At the top of a WHILE loop's test, the bounds that each operand sets hold wherever that
// value is true.
class Conjunction {
 public:
  explicit Conjunction(CEmitter& e);
  ~Conjunction();
  Conjunction(const Conjunction&) = delete;
  Conjunction& operator=(const Conjunction&) = delete;

  void close(const Value& value);

 private:
  CEmitter& e_;
  int loop_ = 0;  // The WHILE loop at the top of whose test it lies, if any.
};

// The number of this load of the identifier, or 0 if it is not an INT variable that a loop may
// step.
int note_stepping_load(CEmitter& e, DeclarationNumber declaration_number);

// At the end of the level's function: declares the constants that its loops' tests consult.
void decide_stepped_variables(CEmitter& e);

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
