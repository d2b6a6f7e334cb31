// The syntax machine walks the grammar and stops whenever something is to be done. It has a stack
// of its own for the rules, apart from the calls between the drivers, so one driver can take up the
// walk exactly where another left it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "quarvel/frontend/syntax/grammar.h"

namespace vantel::frontend {

// Thrown when the module has been read to its end.
struct Finished {};

class SyntaxMachine {
 public:
  // Walks on to the next action, or to symbol_accepted or syntax_error.
  std::uint8_t run(Symbol symbol);

  // After a syntax error: whether the alternatives that failed would take `symbol`, and whether
  // they would take `inserted` and then `symbol`.
  bool can_accept(Symbol symbol) const { return simulate(symbol, std::nullopt); }
  bool can_accept(Symbol inserted, Symbol symbol) const { return simulate(inserted, symbol); }

  // A place in the walk.
  struct Mark {
    std::size_t depth;
    Position position;
  };

  // After a syntax error: the first of the alternatives that failed.
  Mark failure() const { return {depth_, first_test_}; }
  void go_to(Mark mark);

  // Turns to the rule that reads a fresh phrase or format item, keeping the rules that are open.
  void restart();

  // The number of open rules. return_to goes on behind the latest call made at such a depth, as if
  // the rule that it called had just ended.
  std::size_t depth() const { return depth_; }
  void return_to(std::size_t depth);

 private:
  void push(Position position);
  void step(Instruction instruction);
  bool simulate(Symbol symbol, std::optional<Symbol> following) const;

  Position position_ = 0;
  Position first_test_ = 0;
  std::vector<Position> stack_;  // Entries from depth_ on are kept for return_to.
  std::size_t depth_ = 0;
};

}  // namespace vantel::frontend
