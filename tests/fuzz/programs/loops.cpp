// Loop clauses, and loops made of a jump.

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "tests/fuzz/programs/generator.h"

namespace oracle {
namespace {

Unit loop_body(Generator& g) {
  const Scope scope(g);
  Units phrases = some_phrases(g, g.dice.between(0, 2));
  phrases.push_back(statement(g));
  return series(phrases);
}

// A part that is left out of the text still has its value. One that is moved by an offset is
// always written. The parts of a loop in a nest are mostly denotations, fixed before the nest.
Unit loop_part(Generator& g, const std::string& word, int low, int high, std::string& text,
               int offset = 0, bool nested = false) {
  if (word != "TO" && offset == 0 && !g.dice.one_in(3)) return int_denotation(g, 1);
  const bool fixed = nested && !g.dice.one_in(8);
  Unit part = int_offset(
      g, fixed ? int_denotation(g, g.dice.between(low, high)) : int_between(g, low, high), offset);
  if (!fixed && g.dice.one_in(4)) part = after_mark(g, part);
  text += word + " " + at(Level::unit, operand(part)) + " ";
  return part;
}

// Now and then the limit of a loop in a nest is a bound of a row in scope, which is fixed before
// the nest unless the row is FLEX.
std::optional<Unit> bound_limit(Generator& g, std::string& text) {
  if (!g.dice.one_in(4)) return {};
  std::vector<Symbol> rows;
  for (const Symbol& symbol : g.visible(Role::identifier))
    if (symbol.mode->is(Kind::row)) rows.push_back(symbol);
  if (rows.empty()) return {};
  const Unit limit = bound_of(g, identifier(g, g.dice.pick(rows)));
  text += "TO " + at(Level::unit, operand(limit)) + " ";
  return limit;
}

// A part of a loop in a nest that hangs on the counter of a loop around it.
Unit hanging_part(Generator& g, const Symbol& counter, const std::string& word, int offset,
                  std::string& text) {
  const Unit part = int_offset(g, identifier(g, counter), offset);
  text += word + " " + at(Level::unit, operand(part)) + " ";
  return part;
}

// One of the rows that a FORALL walks.
struct Walk {
  Unit row;
  Symbol element;
};

Walk any_walk(Generator& g, Mode row) {
  const Mode element = g.modes.subscripted(row);
  if (g.dice.one_in(2) && !element->flexible)
    return {destination(any_unit(g, g.modes.name(row))),
            g.new_symbol(Role::identifier, g.modes.name(element))};
  return {cast(any_unit(g, row)), g.new_symbol(Role::identifier, element)};
}

Value walk_rows(Machine& m, const std::vector<Walk>& walks, const Unit& body) {
  Units units;
  for (const Walk& walk : walks) units.push_back(walk.row);
  const Values rows = collaterally(m, units);
  const auto row_of = [&](const Value& row) { return row.name ? m.row_of(row.name) : row.row; };
  std::vector<Row> at_first;
  for (const Value& row : rows) at_first.push_back(row_of(row));
  // An empty row may have any bounds whose upper lies below its lower.
  const auto count = [](const Row& row) { return std::max(row.bounds[0].extent(), 0); };
  const int extent = count(at_first[0]);
  for (const Row& row : at_first) require(count(row) == extent, "the extents differ");

  for (int place = 0; place < extent; ++place)
    m.in_range([&](Machine&) {
      for (std::size_t k = 0; k < rows.size(); ++k)
        m.bind(walks[k].element.number, cross_section(m, rows[k], place));
      body(m);
      for (std::size_t k = 0; k < rows.size(); ++k)
        require(row_of(rows[k]).cells == at_first[k].cells, "the row is replaced while walked");
      return Value{};
    });
  return {};
}

// A FORALL clause over the walks, whose identifiers are in scope in its body.
Unit walking(Generator& g, Mode mode, const std::vector<Walk>& walks) {
  const Scope scope(g);
  std::vector<std::string> texts;
  for (const Walk& walk : walks) {
    g.symbols.push_back(walk.element);
    texts.push_back(walk.element.name + " IN " + at(Level::unit, walk.row));
  }
  const Unit body = loop_body(g);
  return Unit(mode, "FORALL " + join(texts, ", ") + " DO " + body.text + " OD", Level::unit,
              [=](Machine& m) { return walk_rows(m, walks, body); });
}

// A trim of a row whose upper bound lies below its lower one, by `shortfall` and one more. The
// trimscript must still lie within the bounds of the row, but its two ends are not compared.
Unit empty_trim(Generator& g, Mode row, int shortfall) {
  const Bounds all = row->flexible ? Bounds{1, 2} : row->bounds[0];
  const int lower = g.dice.between(all.lower, all.upper + 1);
  const int upper = lower - 1 - shortfall;
  // Cast, so that a name is trimmed as the row it refers to, and a clause is balanced.
  const Unit whole = cast(any_unit(g, row));
  const std::string text =
      at(Level::primary, whole) + "[" + std::to_string(lower) + " : " + std::to_string(upper) + "]";
  return needing(Context::weak,
                 {row, text, Level::primary, [=](Machine& m) {
                    const Row& from = whole(m).row;
                    require(lower >= from.bounds[0].lower && upper <= from.bounds[0].upper,
                            "out of bounds");
                    return Value{.row = {{{1, upper - lower + 1}}, {}}};
                  }});
}

}  // namespace

namespace {

// A FOR or TO loop, whose body `make_body` writes with the counter in scope, if it is named. A
// loop that is `nested` in another counted loop may be tested with it, before the outer loop,
// unless its range hangs on an outer counter, as it now and then does.
Unit counting(Generator& g, Mode mode, bool named,
              const std::function<Unit(Generator&, const Symbol&)>& make_body,
              bool nested = false) {
  std::string text;
  const bool downwards = g.dice.one_in(4);
  // Now and then the range ends at the largest or the least INT, where one more step would leave
  // INT: the loop must still stop on its last turn.
  constexpr int largest = 2147483647;
  const int edge = !g.dice.one_in(6) ? 0 : downwards ? 1 - largest : largest - 4;
  const int sense = downwards ? -1 : 1;
  const bool hangs = nested && !g.counters.empty() && g.dice.one_in(4);
  const Symbol outer = hangs ? g.dice.pick(g.counters) : Symbol{};
  const Unit from = hangs ? hanging_part(g, outer, "FROM", sense * g.dice.between(-2, 1), text)
                          : loop_part(g, "FROM", -1, 3, text, edge, nested);
  // A step of more than one may pass the limit, and a subscript the bounds, before the last turn.
  const Unit by = downwards ? loop_part(g, "BY", -3, -1, text, 0, nested)
                            : loop_part(g, "BY", 1, 3, text, 0, nested);
  std::optional<Unit> bound =
      nested && !hangs && !downwards && edge == 0 ? bound_limit(g, text) : std::nullopt;
  const Unit to = hangs       ? hanging_part(g, outer, "TO", sense * g.dice.between(-1, 3), text)
                  : bound     ? *bound
                  : downwards ? loop_part(g, "TO", -2, 1, text, edge, nested)
                              : loop_part(g, "TO", 1, 4, text, edge, nested);

  const Scope scope(g);
  const Symbol control = g.new_symbol(Role::identifier, g.modes.integer());
  if (named) text = "FOR " + g.symbols.emplace_back(control).name + " " + text;
  Unit test = constant(g.modes.boolean(), "", {true});
  if (g.dice.one_in(3)) {
    Units phrases = some_phrases(g, g.dice.one_in(3));
    phrases.push_back(enclosed(operand(any_unit(g, test.mode))));
    test = sequence(phrases);
    text += "WHILE " + test.text + " ";
  }
  if (named) g.counters.push_back(control);
  const Unit body = make_body(g, control);
  if (named) g.counters.pop_back();

  return Unit(mode, text + "DO " + body.text + " OD", Level::unit, [=](Machine& m) {
    const std::int64_t last = to(m).whole;
    const std::int64_t step = by(m).whole;
    bool goes_on = true;
    for (std::int64_t i = from(m).whole; goes_on && (last - i) * step >= 0; i += step)
      m.in_range([&](Machine&) {
        m.bind(control.number, {i});
        goes_on = test(m).whole;
        return goes_on ? body(m) : Value{};
      });
    return Value{};
  });
}

// Stores a denotation into an element of the row by the counter plus or minus a constant, where a
// fault may end the program: nothing else in the assignation has an effect that could come first.
Unit counted_store(Generator& g, const Symbol& row) {
  const Unit store =
      assigned(counted_element(g, identifier(g, row)), construction(g, row.mode->inner->inner));
  return {g.modes.none(), store.text, Level::unit, [=](Machine& m) {
            m.allow_faults(true);
            store(m);
            m.allow_faults(false);
            return Value{};
          }};
}

Unit stepping_store(Generator& g, Mode mode, const Symbol& row);

// A CASE clause of four or five parts chosen by the variable MOD 6, the others by OUT, each of
// which stores into the row or shows the variable, as an interpreter's turn ends with the work of
// one instruction.
Unit dispatch(Generator& g, const Symbol& row, const Symbol& variable) {
  constexpr int choices = 6;
  const int count = g.dice.between(4, 5);
  const Unit value = dereferenced(identifier(g, variable));
  Units parts;
  std::vector<std::string> texts;
  while (std::ssize(parts) <= count) {
    parts.push_back(g.dice.one_in(3) ? show(g, value) : counted_store(g, row));
    texts.push_back(parts.back().text);
  }
  const std::string out = texts.back();
  texts.pop_back();
  const std::string text = "CASE " + variable.name + " MOD " + std::to_string(choices) + " IN " +
                           join(texts, ", ") + " OUT " + out + " ESAC";
  return {g.modes.none(), text, Level::unit, [=](Machine& m) {
            const std::int64_t chosen = (value(m).whole % choices + choices) % choices;
            return parts[chosen >= 1 && chosen <= count ? chosen - 1 : count](m);
          }};
}

// Counted loops, each in the body of the one before, whose innermost stores into the row by the
// counters plus or minus constants. An outer loop may store too, and may hold a second inner loop
// after its first. Now and then an inner loop is a WHILE loop that steps a variable, which cannot
// be tested with the loops around it: they are tested on their own, around it.
Unit storing_nest(Generator& g, Mode mode, const Symbol& row, int loops, bool nested) {
  return counting(
      g, mode, true,
      [&](Generator& g, const Symbol& control) {
        const Scope scope(g);
        Units phrases = some_phrases(g, g.dice.between(0, 1));
        phrases.push_back(show(g, identifier(g, control)));
        if (loops == 1 || g.dice.one_in(3)) phrases.push_back(counted_store(g, row));
        for (int inner = loops > 1 ? 1 + g.dice.one_in(4) : 0; inner > 0; --inner)
          phrases.push_back(g.dice.one_in(4)
                                ? stepping_store(g, g.modes.none(), row)
                                : storing_nest(g, g.modes.none(), row, loops - 1, true));
        if (loops > 1 && g.dice.one_in(3)) phrases.push_back(counted_store(g, row));
        return series(phrases);
      },
      nested);
}

}  // namespace

Attempt counted_loop(Generator& g, Mode mode) {
  return counting(g, mode, !g.dice.one_in(4),
                  [](Generator& g, const Symbol&) { return loop_body(g); });
}

namespace {

// A variable of a WHILE loop's own, which it steps by one, up or down, and which its test may hold
// to a bound.
struct Stepped {
  Symbol symbol;
  int sense = 1;
  int first = 0;
  std::optional<int> bound;
  bool strict = false;

  bool within(std::int64_t at) const {
    return sense > 0 ? (strict ? at < *bound : at <= *bound)
                     : (strict ? at > *bound : at >= *bound);
  }
};

Stepped stepped_variable(Generator& g, bool bounded) {
  Stepped variable{.symbol = g.symbols.emplace_back(
                       g.new_symbol(Role::identifier, g.modes.name(g.modes.integer()))),
                   .sense = g.dice.one_in(3) ? -1 : 1,
                   .first = g.dice.between(-1, 3)};
  if (!bounded) return variable;
  const int last = variable.first + variable.sense * g.dice.between(-1, 4);
  variable.strict = g.dice.one_in(3);
  variable.bound = variable.strict ? last + variable.sense : last;
  return variable;
}

// `v +:= 1` or `v -:= 1`.
Unit step(Generator& g, const Stepped& variable) {
  const Mode integer = g.modes.integer();
  const Unit name = identifier(g, variable.symbol);
  const int sense = variable.sense;
  return {g.modes.none(), name.text + (sense > 0 ? " +:= 1" : " -:= 1"), Level::unit,
          [=](Machine& m) {
            Cell* const cell = name(m).name;
            m.assign(cell, checked(integer, __int128{m.fetch(cell).whole} + sense), integer);
            return Value{};
          }};
}

// A store into the row by a variable with a bound, within the part of a choice that steps it,
// before the step or after it. Its subscript is the variable moved so that on the last turn that
// can take the part, it lies at the end of the row's first dimension that the variable moves
// towards, or one past it: a test before the loop that proves it must tell which.
Unit edge_store(Generator& g, const Symbol& row, const Stepped& variable, bool after_step) {
  const Mode mode = row.mode->inner;
  const int last = *variable.bound - (variable.strict ? variable.sense : 0);
  const int at = last + (after_step ? variable.sense : 0);
  const Bounds first = mode->bounds[0];
  const int end = variable.sense > 0 ? first.upper : first.lower;
  Units subscripts{int_offset(g, dereferenced(identifier(g, variable.symbol)),
                              end + variable.sense * g.dice.between(0, 1) - at)};
  for (std::size_t k = 1; k < mode->bounds.size(); ++k)
    subscripts.push_back(
        int_denotation(g, g.dice.between(mode->bounds[k].lower, mode->bounds[k].upper)));
  const Unit store =
      assigned(indexed(g, identifier(g, row), subscripts), construction(g, mode->inner));
  return {g.modes.none(), store.text, Level::unit, [=](Machine& m) {
            m.allow_faults(true);
            store(m);
            m.allow_faults(false);
            return Value{};
          }};
}

// One of two steps, as a merge takes a step of one of the two rows it draws from, or a step that
// a choice clause always takes.
Unit chosen_step(Generator& g, const Stepped& by, const Unit& odd, const Unit& even) {
  const Unit name = identifier(g, by.symbol);
  return {g.modes.none(),
          "IF ODD " + name.text + " THEN " + odd.text + " ELSE " + even.text + " FI", Level::unit,
          [=](Machine& m) { return (m.fetch(name(m).name).whole % 2 != 0 ? odd : even)(m); }};
}

// A WHILE loop within another that steps one of its variables, the way that the other does, until
// it reaches a value, as a partition's scans do, and stores into the row by it in its test on
// every turn, so that it ends where the row does if not before. With no bound in its test, it can
// prove nothing itself, and leaves its subscripts to the loop around.
Unit scan(Generator& g, const Stepped& variable, const Symbol& row) {
  const std::vector<Symbol> counters = std::exchange(g.counters, {});
  const std::vector<Symbol> stepped = std::exchange(g.stepped, {variable.symbol});
  const Unit store = counted_store(g, row);
  g.counters = counters;
  g.stepped = stepped;
  const Unit name = identifier(g, variable.symbol);
  const Unit taken = step(g, variable);
  const int stop = g.dice.between(-2, 6);
  return {g.modes.none(),
          "WHILE (" + store.text + "; " + name.text + " /= " + std::to_string(stop) + ") DO " +
              taken.text + " OD",
          Level::unit, [=](Machine& m) {
            for (;;) {
              m.step();
              store(m);
              if (m.fetch(name(m).name).whole == stop) return Value{};
              taken(m);
            }
          }};
}

// A WHILE loop that steps one to four variables of its own by one, towards the bounds that the
// conjuncts of its test set, or with no bound, and stores into the row by them on the way, before
// or after the steps. A step may lie in a choice clause, which may leave it out on every other
// turn, or a choice of which of two variables with bounds to step may take the place of their
// steps, as in a merge; a part that steps may store before its step or after it; a loop within
// may step a variable further, as a partition's scans do; and a conjunct may be written with
// ANDTH, or every one with OREL. The turn may end by choosing among four or five parts, as an
// interpreter's does. A flag that a turn may raise, the last thing it does or not, may end the
// loop, as a program that has no other way to leave a loop early keeps one. The loop may
// prove its subscripts once, before it, and a store may still leave the row's bounds on some turn.
Unit stepping_store(Generator& g, Mode mode, const Symbol& row) {
  const Scope scope(g);
  std::vector<Stepped> variables{stepped_variable(g, true)};
  for (int more = g.dice.between(0, 2); more > 0; --more)
    variables.push_back(stepped_variable(g, !g.dice.one_in(3)));
  std::vector<std::size_t> bounded;
  for (std::size_t k = 0; k < variables.size(); ++k)
    if (variables[k].bound) bounded.push_back(k);
  // Every turn steps a variable with a bound, so that the loop ends. A merge mostly has a variable
  // without one, that counts its turns.
  const bool merges = bounded.size() >= 2 && g.dice.one_in(2);
  const bool either = !merges && bounded.size() >= 2 && g.dice.one_in(6);
  if (merges && bounded.size() == variables.size() && !g.dice.one_in(4))
    variables.push_back(stepped_variable(g, false));

  const Mode boolean = g.modes.boolean();
  std::optional<Symbol> flag;
  if (!either && g.dice.one_in(2))
    flag = g.symbols.emplace_back(g.new_symbol(Role::identifier, g.modes.name(boolean)));
  for (const Stepped& variable : variables) g.stepped.push_back(variable.symbol);
  Units phrases = some_phrases(g, g.dice.between(0, 1));
  phrases.push_back(show(g, dereferenced(identifier(g, variables.front().symbol))));
  phrases.push_back(counted_store(g, row));
  if (g.dice.one_in(3)) phrases.push_back(counted_store(g, row));

  const auto place = [&](const Unit& unit) {
    phrases.insert(phrases.begin() + g.dice.between(0, static_cast<int>(phrases.size())), unit);
  };
  // A part of a choice clause that takes a step may store into the row before the step or after
  // it, as a merge does, now and then at the end of the row.
  const auto part = [&](const Unit& taken, const Stepped& variable) {
    if (!g.dice.one_in(3)) return taken;
    const bool after = g.dice.one_in(2);
    const Unit store = variable.bound && !row.mode->inner->flexible && g.dice.one_in(2)
                           ? edge_store(g, row, variable, after)
                           : counted_store(g, row);
    return after ? series({taken, store}) : series({store, taken});
  };
  std::vector<std::size_t> every_turn;  // Variables stepped on every turn, whatever the choices.
  for (std::size_t k = 0; k < variables.size(); ++k) {
    if (merges && (k == bounded[0] || k == bounded[1])) continue;
    const Unit taken = step(g, variables[k]);
    // Where another variable changes on every turn, so does its oddness: a step that a choice
    // without an ELSE takes when it is odd is taken on every other turn.
    if (!every_turn.empty() && g.dice.one_in(4)) {
      const Unit odd = identifier(g, variables[g.dice.pick(every_turn)].symbol);
      const Unit then = part(taken, variables[k]);
      place(Unit(taken.mode, "IF ODD " + odd.text + " THEN " + then.text + " FI", Level::unit,
                 [=](Machine& m) {
                   if (m.fetch(odd(m).name).whole % 2 != 0) then(m);
                   return Value{};
                 }));
      continue;
    }
    every_turn.push_back(k);
    if (g.dice.one_in(4)) {
      const Unit then = part(taken, variables[k]);
      place(Unit(taken.mode, "IF TRUE THEN " + then.text + " FI", Level::unit,
                 [=](Machine& m) { return then(m); }));
    } else {
      place(g.dice.one_in(4)
                ? chosen_step(g, variables[k], part(taken, variables[k]), part(taken, variables[k]))
                : taken);
    }
  }
  if (merges) {
    const Stepped& first = variables[bounded[0]];
    const Stepped& second = variables[bounded[1]];
    place(chosen_step(g, g.dice.pick(variables), part(step(g, first), first),
                      part(step(g, second), second)));
  }
  // Now and then the turn ends by dispatching on a number, as an interpreter's does.
  const Attempt dispatching =
      g.dice.one_in(3) ? Attempt(dispatch(g, row, g.dice.pick(variables).symbol)) : std::nullopt;
  g.stepped.resize(g.stepped.size() - variables.size());
  for (int scans = g.dice.one_in(3) ? g.dice.between(1, 2) : 0; scans > 0; --scans)
    place(scan(g, g.dice.pick(variables), row));
  if (dispatching) phrases.push_back(*dispatching);
  if (flag) {
    const Unit odd = identifier(g, g.dice.pick(variables).symbol);
    const Unit raised = identifier(g, *flag);
    const Unit raise(g.modes.none(), "IF ODD " + odd.text + " THEN " + flag->name + " := TRUE FI",
                     Level::unit, [=](Machine& m) {
                       if (m.fetch(odd(m).name).whole % 2 != 0)
                         m.assign(raised(m).name, {1}, boolean);
                       return Value{};
                     });
    if (g.dice.one_in(2))
      phrases.push_back(raise);
    else
      place(raise);
  }
  const Unit body = series(phrases);

  std::string test;
  for (std::size_t k : bounded) {
    const Stepped& variable = variables[k];
    if (!test.empty()) test += either ? " OREL " : g.dice.one_in(2) ? " ANDTH " : " AND ";
    test += variable.symbol.name + (variable.sense > 0 ? " <" : " >") +
            (variable.strict ? " " : "= ") + std::to_string(*variable.bound);
  }
  if (flag) test += (g.dice.one_in(2) ? " ANDTH NOT " : " AND NOT ") + flag->name;
  std::string text = "(";
  for (const Stepped& variable : variables)
    text += "INT " + variable.symbol.name + " := " + std::to_string(variable.first) + "; ";
  if (flag) text += "BOOL " + flag->name + " := FALSE; ";
  text += "WHILE " + test + " DO " + body.text + " OD)";

  const Mode integer = g.modes.integer();
  return {mode, text, Level::primary, [=](Machine& m) {
            return m.in_range([&](Machine&) {
              std::vector<Cell*> cells;
              for (const Stepped& variable : variables) {
                cells.push_back(m.generate(integer, m.depth()));
                m.assign(cells.back(), {variable.first}, integer);
                m.bind(variable.symbol.number, {.name = cells.back()});
              }
              Cell* raised = nullptr;
              if (flag) {
                raised = m.generate(boolean, m.depth());
                m.assign(raised, {0}, boolean);
                m.bind(flag->number, {.name = raised});
              }
              const auto goes_on = [&] {
                const auto holds = [&](std::size_t k) {
                  return variables[k].within(m.fetch(cells[k]).whole);
                };
                if (raised && m.fetch(raised).whole != 0) return false;
                return either ? std::ranges::any_of(bounded, holds)
                              : std::ranges::all_of(bounded, holds);
              };
              while (goes_on()) {
                m.step();
                m.in_range(body);
              }
              return Value{};
            });
          }};
}

// `name +:= by`, for a name of an INT.
Unit stepped_by(Generator& g, const Unit& name, int by) {
  const Mode integer = g.modes.integer();
  return {g.modes.none(), name.text + " +:= " + std::to_string(by), Level::unit, [=](Machine& m) {
            Cell* const cell = name(m).name;
            m.assign(cell, checked(integer, __int128{m.fetch(cell).whole} + by), integer);
            return Value{};
          }};
}

// A routine whose counted loop steps a variable declared outside all routines, while it calls
// another routine that reads or changes the variable, and stores into the row by its counter, which
// may leave the row's bounds. The loop may keep the variable in a local of its own: what it calls,
// and what follows it, must still find the variable current.
Unit kept_store(Generator& g, Mode mode, const Symbol& row) {
  const Mode integer = g.modes.integer();
  const Mode procedure = g.modes.procedure({}, g.modes.none());
  const int first = g.dice.between(-2, 2);
  const Scope scope(g);
  const Symbol variable =
      g.symbols.emplace_back(g.new_symbol(Role::identifier, g.modes.name(integer)));
  const auto value = [&] { return dereferenced(identifier(g, variable)); };

  const Symbol peek = g.new_symbol(Role::identifier, procedure);
  const int change = g.dice.between(-2, 2);
  const Unit peeking = routine_with(g, procedure, [&](const std::vector<Symbol>&) {
    Units phrases{show(g, value())};
    if (change != 0)
      phrases.insert(phrases.begin() + g.dice.between(0, 1),
                     stepped_by(g, identifier(g, variable), change));
    return series(phrases);
  });
  g.symbols.push_back(peek);
  const Symbol walk = g.new_symbol(Role::identifier, procedure);
  const Unit walking = routine_with(g, procedure, [&](const std::vector<Symbol>&) {
    return counting(g, g.modes.none(), true, [&](Generator& g, const Symbol&) {
      Units phrases{stepped_by(g, identifier(g, variable), 1), counted_store(g, row)};
      if (!g.dice.one_in(3)) phrases.push_back(call(g, identifier(g, peek)));
      if (g.dice.one_in(2)) phrases.push_back(show(g, value()));
      for (int k = static_cast<int>(phrases.size()) - 1; k > 0; --k)
        std::swap(phrases[k], phrases[g.dice.between(0, k)]);
      return series(phrases);
    });
  });
  g.symbols.push_back(walk);
  const Unit walked = call(g, identifier(g, walk));
  const Unit shown = show(g, value());

  const std::string text = "(INT " + variable.name + " := " + std::to_string(first) + "; PROC " +
                           peek.name + " = " + at(Level::unit, peeking) + "; PROC " + walk.name +
                           " = " + at(Level::unit, walking) + "; " + walked.text + "; " +
                           shown.text + ")";
  return {mode, text, Level::primary, [=](Machine& m) {
            return m.in_range([&](Machine&) {
              Cell* const cell = m.generate(integer, m.depth());
              m.assign(cell, {first}, integer);
              m.bind(variable.number, {.name = cell});
              for (const auto& [symbol, routine] : {std::pair{peek, peeking}, {walk, walking}}) {
                Binding& bound = m.bind(symbol.number, {});
                bound.value = routine(m);
              }
              walked(m);
              return shown(m);
            });
          }};
}

}  // namespace

Attempt storing_loop(Generator& g, Mode mode) {
  if (g.dice.one_in(4)) return decided_store(g, mode);
  if (g.dice.one_in(4)) return aimed_while(g, mode);
  std::vector<Symbol> rows;
  for (const Symbol& symbol : g.visible(Role::identifier)) {
    const Mode m = symbol.mode;
    if (m->is(Kind::name) && m->inner->is(Kind::row) && m->inner->form != Form::istruct &&
        !m->inner->inner->is(Kind::structure) && !m->inner->inner->is(Kind::united) &&
        !m->inner->inner->is(Kind::row) && !m->inner->inner->is(Kind::procedure) &&
        !m->inner->inner->is(Kind::name))
      rows.push_back(symbol);
  }
  if (rows.empty()) return {};
  // Rows of fixed bounds are the ones that a loop can prove its subscripts for.
  std::vector<Symbol> fixed;
  std::ranges::copy_if(rows, std::back_inserter(fixed),
                       [](const Symbol& symbol) { return !symbol.mode->inner->flexible; });
  const Symbol row = g.dice.pick(fixed.empty() || g.dice.one_in(4) ? rows : fixed);
  if (g.dice.one_in(3)) {
    if (row.mode->inner->flexible || g.dice.one_in(2)) return stepping_store(g, mode, row);
    // Reached through an identity, the row is not known to lie side by side, and the loop has a
    // copy for the rows that the run-time finds to, which reaches them from their origins.
    const Scope scope(g);
    const Unit alias = identity_declaration(g, identifier(g, row));
    const Symbol other = g.symbols.back();
    return series({alias, stepping_store(g, mode, other)});
  }
  if (g.dice.one_in(2)) return kept_store(g, mode, row);
  return storing_nest(g, mode, row, g.dice.one_in(4) ? 1 : g.dice.between(2, 3), false);
}

Attempt forall_loop(Generator& g, Mode mode) {
  const Mode row = g.any_mode([](Mode m) { return m->is(Kind::row) && m->form != Form::istruct; });
  if (!row) return {};
  std::vector<Walk> walks{any_walk(g, row)};
  if (g.dice.one_in(3)) walks.push_back(any_walk(g, row));
  return walking(g, mode, walks);
}

// The counter is not in scope, so nothing else can change it.
Attempt backward_jump(Generator& g, Mode mode) {
  const std::string counter = g.new_symbol(Role::identifier, mode).name;
  const std::string label = g.new_symbol(Role::label, mode).name;
  const int turns = g.dice.between(2, 3);
  const Unit body = loop_body(g);
  const std::string text = "(INT " + counter + " := 0; " + label + ": " + at(Level::unit, body) +
                           "; ((" + counter + " +:= 1) < " + std::to_string(turns) + " | GOTO " +
                           label + "))";
  return Unit(mode, text, Level::primary, [=](Machine& m) {
    for (int turn = 0; turn < turns; ++turn) m.in_range(body);
    return Value{};
  });
}

// Walks empty trims, whose bounds differ.
Attempt empty_forall(Generator& g, Mode mode) {
  std::vector<Walk> walks;
  for (int n = g.dice.between(1, 3); n > 0; --n) {
    const Mode row = g.any_mode([](Mode m) {
      return m->is(Kind::row) && m->form != Form::istruct && m->bounds.size() == 1;
    });
    if (!row) return {};
    walks.push_back({empty_trim(g, row, g.dice.between(0, 2)),
                     g.new_symbol(Role::identifier, g.modes.subscripted(row))});
  }
  return walking(g, mode, walks);
}

}  // namespace oracle
