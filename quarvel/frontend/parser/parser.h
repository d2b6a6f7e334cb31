// What the five drivers share. A driver runs the syntax machine and performs the actions that come
// up, until one of them ends it: `range` reads a serial clause, a routine text, a loop or the whole
// module, `unit` and `declarer` what their names say, `ahead` looks behind an opening bracket, and
// `format` reads a format text. They call one another as these phrases nest.
#pragma once

#include <array>
#include <limits>
#include <utility>
#include <vector>

#include "quarvel/frontend/interface/holes.h"
#include "quarvel/frontend/lexis/symbol_reader.h"
#include "quarvel/frontend/syntax/actions.h"
#include "quarvel/frontend/syntax/syntax_machine.h"

namespace vantel::frontend {

enum class Bounds { none, formal, actual };

struct Declarer {
  Shape shape;
  Bounds bounds = Bounds::none;
  int length = 0;  // Of its last size words, which may turn out to belong to a number.
};

// Where a phrase began, so that recovery can give it up.
struct Anchor {
  int bracket_depth = 0;
  std::size_t rule_depth = 0;
};

struct Parser {
  explicit Parser(Compilation& c) : c(c), reader(c) {}

  Symbol symbol() const { return reader.symbol(); }
  bool at(Symbol symbol) const { return reader.symbol() == symbol; }
  Anchor here() { return {reader.brackets().depth(), machine.depth()}; }

  // The name that the grammar expects next; empty if something else stands there.
  std::string expected_name() const;

  // Walks on to the next action, reading symbols and recovering from syntax errors on the way.
  std::uint8_t next_action(ReadingMode mode, Message complaint = Message::unexpected_symbol);

  // Recovery resumes the walk by guesswork, which can bring a driver an action that is not its own
  // or one without the actions that lead up to it. Nothing sensible can follow.
  [[noreturn]] void lost() const { c.reporter.abandon(Message::syntax_stack_overflow); }

  template <class T>
  T& need(T* prepared) const {
    if (!prepared) lost();
    return *prepared;
  }
  template <class T>
  T& top(std::vector<T>& stack) const {
    return need(stack.empty() ? nullptr : &stack.back());
  }
  template <class T>
  T pop(std::vector<T>& stack) const {
    T item = std::move(top(stack));
    stack.pop_back();
    return item;
  }

  Compilation& c;
  SymbolReader reader;
  SyntaxMachine machine;

  ModuleHeading heading;
  Holes holes;
  DeclarationNumber last_imported = no_declaration;  // By the USE list of a DECS module.
  bool labels_allowed = false;  // Not so in the heading of a DECS module, which ends in a colon.

  Declarer ahead_declarer;  // Has been read by the look-ahead.
  LabelList ahead_labels;   // Those that its bounds jump to.
  int ahead_length = 0;     // Of size words that it has read before a number.

  Anchor range_anchor;  // Of the innermost range.
  bool in_bounds = false;
  int nesting = 0;

  int restarts = 0;  // Those of recovery that are in progress.
  std::size_t furthest_error = 0;
  int repairs_without_progress = 0;
};

// What a driver does for each number that the syntax machine can bring it. The table is made from
// the driver's list of actions, one row each, and indexed by the number. A number that no row
// claims is an action of another driver, which only recovery brings; it gets `not_mine`.
template <class Driver>
using Handler = void (Driver::*)();

template <class Driver>
using ActionTable = std::array<Handler<Driver>, std::numeric_limits<std::uint8_t>::max() + 1>;

template <class Driver, class Action>
struct ActionRow {
  Action action;
  Handler<Driver> handler;
};

template <class Driver, class Action, std::size_t size>
consteval ActionTable<Driver> action_table(const ActionRow<Driver, Action> (&rows)[size],
                                           Handler<Driver> not_mine) {
  // Which numbers a row claims is kept apart from the handlers: a compiler that instruments
  // comparisons of member pointers cannot work them out while it compiles.
  ActionTable<Driver> table{};
  std::array<bool, std::tuple_size_v<ActionTable<Driver>>> claimed{};
  for (const ActionRow<Driver, Action>& row : rows) {
    const auto number = static_cast<std::size_t>(row.action);
    if (claimed[number]) throw "two actions have one number";  // Stops the compilation.
    claimed[number] = true;
    table[number] = row.handler;
  }
  for (std::size_t number = 0; number < table.size(); ++number)
    if (!claimed[number]) table[number] = not_mine;
  return table;
}

// Counts a phrase as open for as long as it lives. The drivers, and later every walk over a value,
// recurse as deep as phrases nest, so there is a limit.
class Nesting {
 public:
  explicit Nesting(Parser& p);
  Nesting(Nesting&& other) noexcept : count_(std::exchange(other.count_, nullptr)) {}
  ~Nesting() {
    if (count_) --*count_;
  }

 private:
  int* count_;
};

// Gives a variable another value until the end of the block.
template <class T>
class Override {
 public:
  Override(T& variable, T value)
      : variable_(variable), old_(std::exchange(variable, std::move(value))) {}
  Override(const Override&) = delete;
  ~Override() { variable_ = std::move(old_); }

 private:
  T& variable_;
  T old_;
};

}  // namespace vantel::frontend
