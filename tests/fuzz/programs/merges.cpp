// WHILE loops whose turns the writer counts before it writes their subscripts. A loop steps one or
// two variables towards the bounds that its test sets, and one without a bound on every turn, which
// chooses by its oddness which of the two to step, as a merge does, or whether to step at all. The
// loop may prove its subscripts once, before it, from how far each variable can go in as many
// turns as the others allow. Each subscript is one of the variables, or its negation, plus a
// constant aimed so that its value on some turn is a bound of a row of constant bounds, or one
// past it: a proof that allows a turn too many, or a step too few, misses a fault.

#include <algorithm>
#include <cstdint>

#include "tests/fuzz/programs/generator.h"

namespace oracle {
namespace {

struct Variable {
  Symbol symbol;
  std::int64_t first, sense;
  std::optional<std::int64_t> bound;  // The last value that the test lets a turn begin with.
  bool strict = false;                // Written with < or >, and one step beyond the last.

  bool within(std::int64_t at) const { return sense > 0 ? at <= *bound : at >= *bound; }
};

// What a turn does: steps the counter, steps one of the bounded variables by the counter's
// oddness, or stores by a variable.
enum class Act { count, choose, skip, store };

struct Plan {
  std::vector<Variable> variables;  // The counter, without a bound, last.
  std::vector<Act> turn;
  std::vector<std::size_t> stored_by;  // For each store, in turn.
};

// The values of each store's variable, on the turns that reach it.
std::vector<std::vector<std::int64_t>> values_at_stores(const Plan& plan) {
  std::vector<std::int64_t> values;
  for (const Variable& variable : plan.variables) values.push_back(variable.first);
  std::vector<std::vector<std::int64_t>> seen(plan.stored_by.size());
  const std::size_t counter = plan.variables.size() - 1;
  const auto goes_on = [&] {
    for (std::size_t k = 0; k < counter; ++k)
      if (!plan.variables[k].within(values[k])) return false;
    return true;
  };
  while (goes_on()) {
    std::size_t store = 0;
    for (const Act act : plan.turn) {
      const bool odd = values[counter] % 2 != 0;
      switch (act) {
        case Act::count: values[counter] += plan.variables[counter].sense; break;
        case Act::choose: {
          const std::size_t k = odd ? 0 : 1;
          values[k] += plan.variables[k].sense;
          break;
        }
        case Act::skip:
          if (odd) values[0] += plan.variables[0].sense;
          break;
        case Act::store:
          seen[store].push_back(values[plan.stored_by[store]]);
          ++store;
          break;
      }
    }
  }
  return seen;
}

Variable any_variable(Generator& g, bool bounded) {
  Variable variable{g.new_symbol(Role::identifier, g.modes.name(g.modes.integer())),
                    g.dice.between(-2, 3), g.dice.one_in(3) ? -1 : 1};
  if (!bounded) return variable;
  variable.bound = variable.first + variable.sense * g.dice.between(0, 4);
  variable.strict = g.dice.one_in(3);
  return variable;
}

Unit value_of(Generator& g, const Variable& variable) {
  return dereferenced(identifier(g, variable.symbol));
}

// `v +:= 1` or `v -:= 1`.
Unit step(Generator& g, const Variable& variable) {
  const Mode integer = g.modes.integer();
  const Unit name = identifier(g, variable.symbol);
  const std::int64_t sense = variable.sense;
  return {g.modes.none(), name.text + (sense > 0 ? " +:= 1" : " -:= 1"), Level::unit,
          [=](Machine& m) {
            Cell* const cell = name(m).name;
            m.assign(cell, checked(integer, __int128{m.fetch(cell).whole} + sense), integer);
            return Value{};
          }};
}

// The first step where the counter is odd, and the other, if there is one, where it is even.
Unit by_oddness(Generator& g, const Variable& counter, const Unit& odd,
                const std::optional<Unit>& even) {
  const Unit name = identifier(g, counter.symbol);
  return {g.modes.none(),
          "IF ODD " + name.text + " THEN " + odd.text + (even ? " ELSE " + even->text : "") + " FI",
          Level::unit, [=](Machine& m) {
            if (m.fetch(name(m).name).whole % 2 != 0) return odd(m);
            return even ? (*even)(m) : Value{};
          }};
}

// The variable, or its negation, plus a constant that makes its value where the store comes a
// bound of the row, or one past it: mostly its value on the last turn, the end that a turn too many
// would take it beyond, and now and then its value on the first.
Unit aimed_subscript(Generator& g, const Variable& variable, const std::vector<std::int64_t>& seen,
                     Bounds bounds) {
  const int sign = g.dice.one_in(4) ? -1 : 1;
  const std::int64_t first = sign * (seen.empty() ? variable.first : seen.front());
  const std::int64_t last = sign * (seen.empty() ? variable.first : seen.back());
  const bool at_last = !g.dice.one_in(4);
  const std::int64_t aimed = at_last ? last : first;
  const bool upper = first == last ? g.dice.one_in(2) : (last > first) == at_last;
  const std::int64_t past = g.dice.one_in(3) ? 1 : 0;
  const std::int64_t offset = upper ? bounds.upper + past - aimed : bounds.lower - past - aimed;
  const Unit value = value_of(g, variable);
  if (sign < 0) return int_sum(int_denotation(g, static_cast<int>(offset)), false, value);
  return int_offset(g, value, static_cast<int>(offset));
}

}  // namespace

Unit aimed_while(Generator& g, Mode mode) {
  const Scope scope(g);
  Plan plan;
  const bool merges = !g.dice.one_in(3);
  plan.variables.push_back(any_variable(g, true));
  if (merges) plan.variables.push_back(any_variable(g, true));
  plan.variables.push_back(any_variable(g, false));
  for (const Variable& variable : plan.variables) g.symbols.push_back(variable.symbol);
  const std::size_t counter = plan.variables.size() - 1;

  plan.turn = {Act::count, merges ? Act::choose : Act::skip};
  for (int n = g.dice.between(1, 2); n > 0; --n) {
    plan.turn.push_back(Act::store);
    plan.stored_by.push_back(g.dice.between(0, static_cast<int>(counter)));
  }
  plan.turn = g.dice.shuffled(plan.turn);
  const std::vector<std::vector<std::int64_t>> seen = values_at_stores(plan);

  // A row about as long as the stores reach, so that most of them fault at their aimed end or none.
  std::int64_t reach = 1;
  for (const std::vector<std::int64_t>& values : seen)
    if (!values.empty()) reach = std::max(reach, std::abs(values.back() - values.front()) + 1);
  const int lower = g.dice.between(-2, 2);
  const int spare = g.dice.one_in(6) ? -1 : g.dice.between(0, 2);
  const Mode row =
      g.modes.row(g.modes.integer(), {lower, lower + static_cast<int>(reach) - 1 + spare});
  const Symbol array = g.symbols.emplace_back(g.new_symbol(Role::identifier, g.modes.name(row)));

  Units phrases{show(g, value_of(g, plan.variables[counter]))};
  std::size_t store = 0;
  for (const Act act : plan.turn) {
    const Variable& by = plan.variables[counter];
    switch (act) {
      case Act::count: phrases.push_back(step(g, by)); break;
      case Act::choose:
        phrases.push_back(
            by_oddness(g, by, step(g, plan.variables[0]), step(g, plan.variables[1])));
        break;
      case Act::skip: phrases.push_back(by_oddness(g, by, step(g, plan.variables[0]), {})); break;
      case Act::store: {
        const std::size_t k = plan.stored_by[store];
        const Unit element =
            indexed(g, identifier(g, array),
                    {aimed_subscript(g, plan.variables[k], seen[store], row->bounds[0])});
        const Unit assignation = assigned(element, int_denotation(g, g.dice.between(0, 9)));
        phrases.push_back({g.modes.none(), assignation.text, Level::unit, [=](Machine& m) {
                             m.allow_faults(true);
                             assignation(m);
                             m.allow_faults(false);
                             return Value{};
                           }});
        ++store;
        break;
      }
    }
  }
  const Unit body = series(phrases);

  std::string test;
  for (std::size_t k = 0; k < counter; ++k) {
    const Variable& variable = plan.variables[k];
    const std::int64_t bound = *variable.bound + (variable.strict ? variable.sense : 0);
    if (!test.empty()) test += g.dice.one_in(2) ? " ANDTH " : " AND ";
    test += variable.symbol.name + (variable.sense > 0 ? " <" : " >") +
            (variable.strict ? " " : "= ") + int_denotation(g, static_cast<int>(bound)).text;
  }
  std::string text = "(" + actual(row) + " " + array.name + "; ";
  for (const Variable& variable : plan.variables)
    text += "INT " + variable.symbol.name +
            " := " + int_denotation(g, static_cast<int>(variable.first)).text + "; ";
  text += "WHILE " + test + " DO " + body.text + " OD)";

  const Mode integer = g.modes.integer();
  const std::vector<Variable> variables = plan.variables;
  return {mode, text, Level::primary, [=](Machine& m) {
            return m.in_range([&](Machine&) {
              m.bind(array.number, {.name = m.generate(row, m.depth())});
              std::vector<Cell*> cells;
              for (const Variable& variable : variables) {
                cells.push_back(m.generate(integer, m.depth()));
                m.assign(cells.back(), {variable.first}, integer);
                m.bind(variable.symbol.number, {.name = cells.back()});
              }
              const auto goes_on = [&] {
                for (std::size_t k = 0; k + 1 < variables.size(); ++k)
                  if (!variables[k].within(m.fetch(cells[k]).whole)) return false;
                return true;
              };
              while (goes_on()) {
                m.step();
                m.in_range(body);
              }
              return Value{};
            });
          }};
}

}  // namespace oracle
