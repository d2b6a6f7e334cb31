/*
 * Builds units out of smaller ones, joining their texts and wrapping their actions together, so
 * that running the result on a Machine does what its text says. The level of a part decides
 * whether it gets brackets; its needs and flags decide whether it gets a cast. Brackets and casts
 * change only the text, as the actions run the parts directly. Parts are captured by copy, so a
 * unit outlives those it was made from.
 */
#include "tests/fuzz/programs/unit.h"

#include <algorithm>

namespace oracle {

// The earlier action runs first and `change` works on its result. Copies of a unit share one
// action, so a new one is made here. `needs` can only rise.
Unit Unit::coerced(Mode to, Context context, Monadic change) const {
  Unit result = *this;
  result.mode = to;
  result.needs = std::max(needs, context);
  result.action_ = std::make_shared<Action>(
      [source = *this, change](Machine& m) { return change(m, source(m)); });
  return result;
}

std::string at(Level level, const Unit& unit) {
  return unit.level < level ? "(" + unit.text + ")" : unit.text;
}

std::string listed(const Units& units) {
  std::vector<std::string> texts;
  for (const Unit& unit : units) texts.push_back(at(Level::unit, unit));
  return join(texts, ", ");
}

Unit cast(const Unit& unit) {
  // The new unit starts with a soft need and both flags clear, so none of the helpers below would
  // cast it again.
  return {unit.mode, formal(unit.mode) + " (" + unit.text + ")", Level::primary, unit};
}

Unit enclosed(Unit unit) {
  if (unit.level != Level::series) return unit;
  // This has to come before the level is raised, or at() would add no brackets.
  unit.text = at(Level::unit, unit);
  unit.level = Level::primary;
  return unit;
}

Unit operand(const Unit& unit) { return unit.needs == Context::strong ? cast(unit) : unit; }
Unit primary(const Unit& unit) { return unit.has_own_names ? cast(unit) : operand(unit); }
Unit destination(const Unit& unit) { return unit.needs == Context::soft ? unit : cast(unit); }
Unit coercend(const Unit& unit) { return unit.is_balanced ? cast(unit) : operand(unit); }

Values collaterally(Machine& m, const Units& units) {
  std::vector<Action> actions;
  for (const Unit& unit : units) actions.emplace_back(std::cref(unit));
  return m.collaterally(actions);
}

Unit constant(Mode mode, std::string text, Value value) {
  return {mode, std::move(text), Level::primary, [value](Machine&) { return value; }};
}

Unit monadic(Mode mode, const std::string& symbol, const Unit& right, Monadic apply) {
  return {mode, symbol + " " + at(Level::monadic, operand(right)), Level::monadic,
          [=](Machine& m) { return apply(m, right(m)); }};
}

Unit dyadic(Mode mode, const Unit& left, const std::string& symbol, int priority, const Unit& right,
            Dyadic apply) {
  // Operators of equal priority group to the left, so a - b stays bare as a left operand, but as a
  // right one it gets brackets: a - (b - c).
  const std::string text = at(Level{priority}, operand(left)) + " " + symbol + " " +
                           at(Level{priority + 1}, operand(right));
  return {mode, text, Level{priority}, [operands = Units{left, right}, apply](Machine& m) {
            const Values values = collaterally(m, operands);
            return apply(m, values[0], values[1]);
          }};
}

Unit clause(std::string text, const Units& alternatives, Action action) {
  Unit whole(alternatives[0].mode, std::move(text), Level::primary, std::move(action));
  // Starts at the top so that the minimum is that of the alternatives. A soft and a strong one
  // together give a soft clause marked as balanced, which coercend() casts.
  whole.needs = Context::strong;
  for (const Unit& alternative : alternatives) {
    whole.needs = std::min(whole.needs, alternative.needs);
    whole.is_balanced |= alternative.is_balanced || alternative.needs == Context::strong;
    whole.has_own_names |= alternative.has_own_names;
  }
  return whole;
}

Unit sequence(const Units& phrases) {
  if (phrases.size() == 1) return phrases[0];
  std::vector<std::string> texts;
  for (const Unit& phrase : phrases) texts.push_back(at(Level::unit, phrase));
  Unit whole = clause(join(texts, "; "), {phrases.back()}, [phrases](Machine& m) {
    Value last;
    for (const Unit& phrase : phrases) last = phrase(m);
    return last;
  });
  whole.level = Level::series;
  return whole;
}

Unit series(const Units& phrases) {
  if (phrases.size() == 1) return phrases[0];
  const Unit body = sequence(phrases);
  Unit range = clause(body.text, {body}, [body](Machine& m) { return m.in_range(body); });
  range.level = Level::series;
  range.has_own_names = true;
  return range;
}

}  // namespace oracle
