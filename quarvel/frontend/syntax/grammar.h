// The grammar as the syntax machine sees it: two-byte instructions, and the sets of symbols that
// they test. The build makes both from brix.grammar.
#pragma once

#include <cstdint>
#include <span>

#include "quarvel/frontend/lexis/symbol.h"

namespace vantel::frontend {

// An index into the instructions.
using Position = int;

class Instruction {
 public:
  enum class Kind { action, action_return, call, jump, accept, accept_return, peek, peek_return };

  static constexpr int max_skip = 31;

  template <class Action>
  static constexpr Instruction act(Kind kind, Action action) {
    return {kind, 0, static_cast<int>(action)};
  }
  static constexpr Instruction test(Kind kind, int skip, Symbol symbol) {
    return {kind, skip, static_cast<int>(symbol)};
  }
  static constexpr Instruction test_set(Kind kind, int skip, int set) {
    return {kind, skip, first_set + set};
  }
  // A target is stored as the number of its first byte, counted from 1.
  static constexpr Instruction transfer(Kind kind, Position target) {
    const int address = 2 * target + 1;
    return {kind, address >> 8, address & 0xff};
  }

  constexpr Kind kind() const { return static_cast<Kind>(op_ >> kind_shift); }
  constexpr bool is_test() const { return kind() >= Kind::accept; }
  constexpr bool accepts() const { return kind() == Kind::accept || kind() == Kind::accept_return; }
  constexpr bool returns() const {
    return kind() == Kind::action_return || kind() == Kind::accept_return ||
           kind() == Kind::peek_return;
  }

  constexpr std::uint8_t action() const { return argument_; }
  constexpr Position target() const { return (skip() << 8 | argument_) / 2; }
  // How far on the next alternative begins; 0 where a failing test is a syntax error.
  constexpr int skip() const { return op_ & max_skip; }
  constexpr bool matches(Symbol symbol, std::span<const SymbolSet> sets) const {
    return argument_ >= first_set ? sets[argument_ - first_set].has(symbol)
                                  : argument_ == static_cast<int>(symbol);
  }

 private:
  static constexpr int kind_shift = 5;
  static constexpr int first_set = 128;

  constexpr Instruction(Kind kind, int field, int argument)
      : op_(static_cast<std::uint8_t>(static_cast<int>(kind) << kind_shift | field)),
        argument_(static_cast<std::uint8_t>(argument)) {}

  std::uint8_t op_;
  std::uint8_t argument_;
};

struct Grammar {
  std::span<const Instruction> instructions;
  std::span<const SymbolSet> sets;
};

extern const Grammar SYNTAXTABLE;

}  // namespace vantel::frontend
