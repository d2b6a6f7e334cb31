// A piece of a random program: its text and, beside it, what that text does. The text has no more
// brackets and casts than the place that it is put in demands.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/fuzz/programs/machine.h"

namespace oracle {

// How tightly a text binds. The priorities of the dyadic operators, 1 to 9, lie in the gap.
enum class Level { series = -1, unit, monadic = 10, secondary, primary };

// The weakest context in which a text yields its mode.
enum class Context { soft, weak, strong };

struct Unit {
  Unit(Mode mode, std::string text, Level level, Action action)
      : mode(mode),
        text(std::move(text)),
        level(level),
        action_(std::make_shared<Action>(std::move(action))) {}

  Value operator()(Machine& m) const {
    m.step();
    return (*action_)(m);
  }

  // The same text, which a coercion takes to another mode.
  Unit coerced(Mode to, Context context, std::function<Value(Machine&, const Value&)> change) const;

  Mode mode;
  std::string text;
  Level level;
  Context needs = Context::soft;
  bool is_balanced = false;    // Some of its alternatives rely on being coerced to just this mode.
  bool has_own_names = false;  // It must be dereferenced before its range is left.

 private:
  std::shared_ptr<const Action> action_;
};
using Units = std::vector<Unit>;

inline Unit needing(Context context, Unit unit) {
  unit.needs = context;
  return unit;
}

// The text, in brackets if it binds less tightly than `level`.
std::string at(Level level, const Unit& unit);
std::string listed(const Units& units);

// The unit, cast if need be, so that it is fit to be...
Unit operand(const Unit& unit);      // ...an operand or an enquiry,
Unit primary(const Unit& unit);      // ...sliced or selected from,
Unit destination(const Unit& unit);  // ...assigned to,
Unit coercend(const Unit& unit);     // ...or coerced further.
Unit cast(const Unit& unit);
// The unit, in brackets if it is a series, whose declarations would else reach further.
Unit enclosed(Unit unit);

Values collaterally(Machine& m, const Units& units);

using Monadic = std::function<Value(Machine&, const Value&)>;
using Dyadic = std::function<Value(Machine&, const Value&, const Value&)>;

Unit constant(Mode mode, std::string text, Value value);
Unit monadic(Mode mode, const std::string& symbol, const Unit& right, Monadic apply);
Unit dyadic(Mode mode, const Unit& left, const std::string& symbol, int priority, const Unit& right,
            Dyadic apply);

// A clause that yields what one of its `alternatives` yields.
Unit clause(std::string text, const Units& alternatives, Action action);
// The phrases, one after another. `series` makes them a range too.
Unit sequence(const Units& phrases);
Unit series(const Units& phrases);

}  // namespace oracle
