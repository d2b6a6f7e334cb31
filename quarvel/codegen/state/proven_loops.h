// The records of the loops whose subscripts are tested once, before the loop: the loops held while
// their bodies are written, what each knows of its subscripts and of the variables that it steps,
// the loads of those variables, and the bounds that generators give rows. They need no emitter; the
// procedures over them, and the idea, are in tracking/proven_loops.h.
#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "quarvel/codegen/state/value.h"

namespace vantel::codegen {

// The bounds of rows that are constants of their generators: a row variable or identity made by
// such a generator, that is neither FLEX nor a name that could be made to refer to another row,
// keeps them for as long as it is in scope. A loop whose subscripts of such rows are constants or
// counters of constant ranges is decided as it is translated.
struct ConstantBounds {
  struct Dimension {
    long long lwb = 1, upb = 0;
  };
  // By the routine of the generator; none where it makes more than one row or a bound is not a
  // constant.
  std::map<DeclarationNumber, std::vector<Dimension>> of_generator;
  std::map<std::size_t, std::vector<Dimension>> of_row;  // By the declaration of the identifier.
};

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

// How many steps a variable has taken since the test of a turn, or in a whole turn: at least and at
// most, along the ways through the body. A loop within the body may take its steps any number of
// times, and leaves no most.
struct Steps {
  static constexpr long long any_number = std::numeric_limits<long long>::max() / 4;
  long long least = 0, most = 0;

  bool has_most() const { return most < any_number; }
};

struct ProvedAccess {
  std::string descriptor;
  bool vector = false;
  bool side_by_side = false;  // Its last stride is known to be 1.
  bool stored = false;        // It is assigned to; else it is only read.
  std::size_t row_serial = 0;
  std::vector<SubscriptForm> subscripts;
  // In a WHILE loop: the mark that it alone is written with, whether it lies in the loop's test,
  // and for each subscript the steps of the variable that it holds, where it comes in the body;
  // or whether it lies in a WHILE loop within, which left it to this one.
  int mark = 0;
  bool in_test = false;
  std::vector<Steps> steps;
  bool within_loop = false;
};

// A variable of the routine that a WHILE loop may step by one, as `i +:= 1` or `j -:= 1`. Its value
// at the test of a turn that runs lies within its bound, where a conjunct of the test gives one.
struct SteppedVariable {
  std::size_t serial = 0;
  std::string text;       // Its C variable.
  int direction = 0;      // 1 where the loop only raises it, -1 where it only lowers it.
  bool spoilt = false;    // The loop changes it otherwise, or may step it more than once a place.
  bool anywhere = false;  // A loop within steps it, any number of times.
  std::optional<SubscriptForm> bound;  // Fixed before the loop.
  // Since the test, on the way to the code being written, taken where they come in order among
  // the subscripts that the loop notes.
  Steps now;
  // Anywhere else in the body, or in a loop within: each may come before any subscript.
  long long held = 0;
  Steps turn;  // In a whole turn.
};

// A bound that a conjunct of a WHILE loop's test sets a variable, which lies on the variable's way.
struct TestBound {
  std::string variable;
  SubscriptForm bound;
  int direction = 0;
};

// The steps that each variable of a WHILE loop, by its place among them, has surely taken since the
// test, along one way through the body. A variable past its end has taken none.
using Way = std::vector<long long>;

// A choice clause open within the body of a WHILE loop: the ways as it began, and those through its
// parts that have been written; and the most steps since the test that each variable, by its
// place, had taken in order as it began, and has taken at the end of any part written.
struct ChoiceWays {
  std::vector<Way> before, through_parts;
  std::vector<long long> most_before, most_through_parts;
  std::size_t holds = 0;  // Of the level's code, where its parts are written.
  bool counts = false;    // A step in its parts, where they are written, is taken on their ways.
  // It counts, and its code follows all that the loop has noted before it, as does that of each
  // choice clause around it: a step in its parts comes in order among the subscripts.
  bool in_order = false;
  bool part_begun = false;
  bool otherwise = false;  // It has a part chosen where no other is: the ways before go on only so.
};

// An ANDTH at the top of a WHILE loop's test, whose operands are being written. Each is worked out
// on its own, and the bounds that each sets hold wherever the ANDTH's value is true.
struct ConjunctionFacts {
  std::size_t holds = 0;  // Of the level's code, the ANDTH's own among them.
  int operands = 0;       // Values worked out within it at its own hold: two, or it sets none.
  std::vector<TestBound> bounds;
};

// What a WHILE loop knows of its variables as its test and its body are written.
struct SteppingFacts {
  int repetitions = 0;   // Of its body, in which a step is taken at most once where it is written.
  int open_choices = 0;  // Choice clauses open within its body: a step within one may not be taken.
  bool in_test = false;
  int test_units = 0;                  // Values of its test worked out on their own.
  std::vector<TestBound> test_bounds;  // Of its test's value.
  std::optional<ConjunctionFacts> conjunction;
  // The temporary that holds the value of the last ANDTH written at the top of the test, and the
  // bounds that hold where it is true.
  std::string conjunction_value;
  std::vector<TestBound> conjunction_bounds;
  std::vector<SteppedVariable> variables;
  std::vector<Way> ways{Way{}};  // Through the body, as far as it has been written.
  std::vector<ChoiceWays> choices;
  std::vector<Way> turn_ways;  // Through a whole turn.
};

struct HeldLoop {
  int number = 0;
  int level = 0;
  std::size_t holds = 0;  // Of the level's code, this loop's own among them.
  bool given_up = false;  // It is written once, as it is.
  // A loop in its body could not join its nest, and is written there proved on its own: the nest
  // then proves its own subscripts around it, but joins no nest itself.
  bool alone = false;
  bool repeats = false;  // Its code holds code written more than once, but for such a loop.
  bool may_collect = false;
  bool keeps_to_rows = true;  // Its body reaches memory only as a nest whose rows lie apart may.
  DeclarationNumber counter = no_declaration;
  std::size_t first_declaration = 0;  // Identifiers of this serial number or later are its own.
  LoopRange range;
  std::optional<RangeForms> forms;  // If every part is a form.
  std::vector<ProvedAccess> accesses;
  std::size_t statement_start = 0;  // Where its C loop statement begins, in the held code.
  std::size_t end_of_turn = 0;      // Where the code of a turn ends, in the held code.
  std::string code;                 // Once the loop has ended and joined the one around it.
  std::vector<HeldLoop> joined;     // The loops that have joined its nest, each once in its code.
  std::optional<SteppingFacts> stepping;  // If it is a WHILE loop, which counts by its variables.
};

// The INT variables of routines, by their declarations, and whether each load of one leaves it
// alone, reading its value or being stepped or assigned to where nothing else is wanted of it. One
// whose every load in its routine does cannot change but where that routine says, and a WHILE loop
// in it that steps it may prove its subscripts; the loop's test holds the constant that tells.
struct SteppingLoads {
  struct Variable {
    int level = 0;
    std::size_t uses = 0, harmless = 0;
    std::string decision;  // The constant, once a loop's test needs it.
  };
  std::map<std::size_t, Variable> variables;
  std::vector<std::size_t> variable_of_use{0};  // By the number of the load.
  std::vector<bool> harmless{false};
};

}  // namespace vantel::codegen
