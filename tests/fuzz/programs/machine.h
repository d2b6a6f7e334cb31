// The machine on which a random program is run while it is being written. It is a strict referee:
// wherever the language would allow more than one outcome it throws Undefined, and the phrase on
// trial is undone and thrown away. So what is left of a program has one right answer.
#pragma once

#include <complex>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "tests/fuzz/programs/modes.h"

namespace oracle {

struct Undefined {
  const char* why;
};

inline void require(bool holds, const char* otherwise) {
  if (!holds) throw Undefined{otherwise};
}

// A subscript out of its bounds, which ends the program where a phrase allows it (see Machine).
struct SubscriptFault : Undefined {};

using Time = std::int64_t;  // Counts the writes to cells.
inline constexpr Time for_ever = std::numeric_limits<Time>::max();

struct Cell;
struct Closure;
class Machine;

// The kit's dereferencing copies no elements, whereas the language's does. The two agree as long as
// no element is read that has changed since the value was taken.
struct Row {
  std::vector<Bounds> bounds;  // None, if the value is no row.
  std::vector<Cell*> cells;    // The last subscript varies fastest.
  Time taken = for_ever;
};

// Its mode tells which of the members count.
struct Value {
  std::int64_t whole = 0;              // INT, BITS, CHAR or BOOL.
  std::complex<long double> number{};  // REAL or COMPL, which hold every length exactly.
  Cell* name = nullptr;
  const Closure* routine = nullptr;
  Row row{};
  std::vector<Value> parts{};  // The fields, or the one value that is united.
  Mode member = nullptr;       // Of that value.
};
using Values = std::vector<Value>;

// A scope is the depth of a range among those now open. The heap and the outermost range are 0.
struct Cell {
  Value value{};
  std::vector<Cell*> fields{};  // A structured variable has these in place of a value.
  int scope = 0;
  bool transient = false;  // It lies within a flexible row, so its name must not be kept.
  Time born = 0;
  Time written = for_ever;  // Until it has a value.
};

// What an identifier, an operator or a label stands for in one elaboration of its range.
struct Binding {
  int symbol;
  Value value;
  int scope;
  Binding* outer;
};

struct Closure {
  std::function<Value(Machine&, const Values&)> body;
  Binding* environment;
  int scope;
};

struct Jump {
  const Binding* label;
};

using Action = std::function<Value(Machine&)>;

class Machine {
 public:
  // Runs one outermost phrase. If it is undefined, it leaves no trace.
  bool attempt(const Action& phrase);
  // The same for a phrase that may end the program with a subscript fault, if it comes from where
  // `faulting` allows: output up to the fault stays. Tells whether it did.
  bool attempt(const Action& phrase, bool& faulted);
  void allow_faults(bool allowed) { faults_allowed_ = allowed; }
  // Bounds the work of a phrase.
  void step() { require(--fuel_ > 0, "too long"); }

  // Elaborates actions whose order is left open, which must then make no difference.
  Values collaterally(const std::vector<Action>& actions);

  Value in_range(const Action& action);
  Binding& bind(int symbol, Value value);
  Binding& lookup(int symbol) const;
  int depth() const { return depth_; }

  // `outer_symbols` are those that the routine text uses, and so give it its scope. A routine keeps
  // its own copy of the identities among them that are `copied`: those bound their range no
  // longer, but only by what their values refer to.
  Value close(decltype(Closure::body) body, const std::vector<int>& outer_symbols,
              const std::set<int>& copied);
  Value call(const Value& procedure, const Values& arguments);

  Cell* generate(Mode mode, int scope, bool transient = false);
  Value fetch(Cell* name);
  void assign(Cell* name, const Value& value, Mode mode);

  Value make_row(std::vector<Bounds> bounds, const Values& elements);
  Value element(const Row& row, Cell* cell) { return read(cell, row.taken); }
  Values elements(const Row& row);
  // The row that a name refers to, and the name of a part of that.
  const Row& row_of(Cell* name);
  Cell* name_of(Row part, const Cell& whole);

  void print(const std::string& text);
  const std::string& output() const { return output_; }

 private:
  struct Access {
    const Cell* cell;
    bool writes;
  };

  Cell* new_cell(Cell cell);
  Value read(Cell* cell, Time as_of);
  void write(Cell* cell, Value value);
  void touch(const Cell* cell);
  Value copy_of(Value value);
  void store(Cell* cell, const Value& value, Mode mode);
  void require_independence(const std::vector<std::size_t>& marks) const;

  std::deque<Cell> cells_;
  std::deque<Binding> bindings_;
  std::deque<Closure> closures_;
  Binding* environment_ = nullptr;
  int depth_ = 0;
  Time now_ = 0;
  std::string output_;
  Cell printer_;  // Printing counts as writing this.

  // Of the phrase on trial.
  int fuel_ = 0;
  bool faults_allowed_ = false;
  std::vector<Access> accesses_;
  std::vector<std::pair<Cell*, Cell>> overwritten_;
};

}  // namespace oracle
