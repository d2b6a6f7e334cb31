/*
 * Interprets the instructions in SYNTAXTABLE, with position_ as program counter and stack_ holding
 * return positions. A run passes over calls, jumps and matching peeks until it can report an
 * action, an accepted symbol or a syntax error. After an error, first_test_ still names the first
 * alternative of the failed choice, from which simulate tries other symbols without moving the
 * walk. go_to, restart and return_to set the position from which the next run goes on.
 */
#include "quarvel/frontend/syntax/syntax_machine.h"

#include "quarvel/frontend/syntax/actions.h"

namespace vantel::frontend {
namespace {

using Kind = Instruction::Kind;

// Just behind the action with which the grammar asks for its first symbol.
constexpr Position restart_position = 1;

}  // namespace

std::uint8_t SyntaxMachine::run(Symbol symbol) {
  bool testing = false;  // Whether first_test_ belongs to the choice being made.
  for (;;) {
    const Instruction instruction = SYNTAXTABLE.instructions[position_];
    if (instruction.is_test()) {
      if (!testing) first_test_ = position_;
      testing = !instruction.matches(symbol, SYNTAXTABLE.sets);
      if (testing) {
        if (instruction.skip() == 0) return syntax_error;
        position_ += instruction.skip();
        continue;
      }
      // A matching peek does not end the run: the loop goes on with the same symbol, and the next
      // test opens a new choice.
      step(instruction);
      if (instruction.accepts()) return symbol_accepted;
    } else if (instruction.kind() == Kind::call || instruction.kind() == Kind::jump) {
      if (instruction.kind() == Kind::call) push(position_ + 1);
      position_ = instruction.target();
    } else {
      step(instruction);
      return instruction.action();
    }
  }
}

void SyntaxMachine::go_to(Mark mark) {
  depth_ = mark.depth;
  position_ = mark.position;
}

void SyntaxMachine::restart() {
  // The failed choice becomes the return position, so its alternatives are tried again once the
  // fresh rule ends.
  push(first_test_);
  position_ = restart_position;
}

void SyntaxMachine::return_to(std::size_t depth) {
  if (depth >= stack_.size()) throw Finished();
  go_to({depth, stack_[depth]});
}

void SyntaxMachine::push(Position position) {
  // Popping only lowers depth_, so the vector grows only when depth_ reaches its end; otherwise an
  // old entry is overwritten.
  if (depth_ == stack_.size()) stack_.emplace_back();
  stack_[depth_++] = position;
}

void SyntaxMachine::step(Instruction instruction) {
  if (!instruction.returns()) {
    ++position_;
  } else if (depth_ > 0) {
    position_ = stack_[--depth_];
  } else {
    throw Finished();
  }
}

// Rules opened during the trial return through calls; when that is empty, the real stack is read
// downwards through a local depth and stays unchanged. Actions are stepped over, not reported.
bool SyntaxMachine::simulate(Symbol symbol, std::optional<Symbol> following) const {
  std::vector<Position> calls;
  std::size_t depth = depth_;
  for (Position position = first_test_;;) {
    const Instruction instruction = SYNTAXTABLE.instructions[position];
    if (instruction.kind() == Kind::call || instruction.kind() == Kind::jump) {
      if (instruction.kind() == Kind::call) calls.push_back(position + 1);
      position = instruction.target();
      continue;
    }
    if (instruction.is_test()) {
      if (!instruction.matches(symbol, SYNTAXTABLE.sets)) {
        if (instruction.skip() == 0) return false;
        position += instruction.skip();
        continue;
      }
      // To leave an optional part because of a symbol is not yet to take that symbol.
      const bool leaves_option = !instruction.accepts() && instruction.skip() == 1;
      if (!following && !leaves_option) return true;
      if (instruction.accepts()) {
        // following has a value here, because an accepting test without one has already returned
        // true.
        symbol = *following;
        following.reset();
      }
    }
    if (!instruction.returns()) {
      ++position;
    } else if (!calls.empty()) {
      position = calls.back();
      calls.pop_back();
    } else if (depth > 0) {
      position = stack_[--depth];
    } else {
      return false;
    }
  }
}

}  // namespace vantel::frontend
