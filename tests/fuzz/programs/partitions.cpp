// WHILE loops whose inner loops scan, as a partition's do: each steps a variable of the loop around
// one way, by one and as often as its own test allows, and stores into a row by it on the way. The
// loop may test its subscripts once, before it: those of a variable that only rises against the
// upper bound alone, where they come, and those of one that only falls against the lower, once its
// value before the loop is found to lie within the row. So the writer runs the plan of the loop
// first, over a row without bounds, and only then aims the subscripts: at the turn where one of
// them first lies behind the way that its variable goes, or where it first passes the bound ahead,
// with nothing but stores that keep to the row before, and output after it. A loop that lets such
// a subscript by then prints what it must not.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "tests/fuzz/programs/generator.h"

namespace oracle {
namespace {

// An inner loop that steps on past this many steps has left the row by then.
constexpr int most_scan_steps = 8;
constexpr int most_turns = 8;
constexpr int priority_of_equality = 4;

struct Variable {
  int first;
  int sense;                 // It only rises, by 1, or only falls.
  std::optional<int> bound;  // The last value that the loop's test lets a turn begin with.
  bool strict = false;       // Written with < or >, and one step beyond the last.
  bool stepped = false;      // The body of the loop around steps it once on every turn.

  Symbol symbol{};  // Named where the loop is written.

  bool within(std::int64_t at) const { return !bound || (sense > 0 ? at <= *bound : at >= *bound); }
};

// Where an inner loop stops: at a value, where its variable meets the other, or at the first value
// of a parity.
struct Stop {
  enum class Kind { value, meeting, parity };
  Kind kind;
  int value = 0;  // Or 1 for an odd value, 0 for an even one.
};

// The subscript is the variable, or its negation, plus an offset.
struct Store {
  std::size_t variable;
  int sign;
  int stored;      // The denotation stored.
  int offset = 0;  // Aimed once the plan has run.
  // The steps of the variable that every turn takes before a store of the loop's own body: its
  // first value lies at least so far along, as the test before the loop takes it to.
  int least = 0;
};

struct Scan {
  std::size_t variable;
  Stop stop;
  std::size_t tested;               // The store in its test, as a partition's compare reads.
  std::optional<std::size_t> body;  // A store in its body, before the step.
  bool counts = false;              // Its body also steps a variable of the program.
};

// One phrase of a turn of the loop around: a show of a variable, a step of one, a scan or a store.
struct Phrase {
  enum class Kind { show, step, scan, store };
  Kind kind;
  std::size_t index;
};

struct Plan {
  std::vector<Variable> variables;  // The first rises and the second, if any, falls.
  std::size_t scanned = 1;          // The first variables, which scans step and stores are by.
  bool meets = false;               // The test also holds the first to at most the second.
  std::vector<Scan> scans;
  std::vector<Store> stores;
  std::vector<Phrase> turn;

  bool goes_on(const std::vector<std::int64_t>& values) const {
    for (std::size_t k = 0; k < variables.size(); ++k)
      if (!variables[k].within(values[k])) return false;
    return !meets || values[0] <= values[1];
  }
  // A subscript that rises as its variable goes is 1, one that falls -1.
  int ahead(const Store& store) const { return store.sign * variables[store.variable].sense; }
  // The subscript that the test before the loop takes the store to begin from.
  std::int64_t start(const Store& store) const {
    const Variable& variable = variables[store.variable];
    return store.sign * (variable.first + variable.sense * store.least);
  }
};

// A store, with the value of its subscript before the offset, or a show.
struct Event {
  std::optional<std::size_t> store;
  std::int64_t at = 0;
};

struct Run {
  std::vector<Event> events;
  bool ends = false;  // Rather than scanning on until a subscript leaves the row.
};

bool stops(const Plan& plan, const Scan& scan, const std::vector<std::int64_t>& values) {
  const std::int64_t at = values[scan.variable];
  switch (scan.stop.kind) {
    case Stop::Kind::value: return at == scan.stop.value;
    case Stop::Kind::meeting: return at == values[plan.scanned - 1 - scan.variable];
    case Stop::Kind::parity: return (at % 2 != 0) == (scan.stop.value != 0);
  }
  return true;
}

// The plan, run over a row without bounds, or nothing if it takes too many turns.
std::optional<Run> run(const Plan& plan) {
  std::vector<std::int64_t> values;
  for (const Variable& variable : plan.variables) values.push_back(variable.first);
  Run run;
  const auto store = [&](std::size_t k) {
    const Store& s = plan.stores[k];
    run.events.push_back({k, s.sign * values[s.variable]});
  };
  for (int turns = 0; plan.goes_on(values); ++turns) {
    if (turns == most_turns) return {};
    for (const Phrase& phrase : plan.turn) {
      switch (phrase.kind) {
        case Phrase::Kind::show: run.events.push_back({}); break;
        case Phrase::Kind::step: values[phrase.index] += plan.variables[phrase.index].sense; break;
        case Phrase::Kind::store: store(phrase.index); break;
        case Phrase::Kind::scan: {
          const Scan& scan = plan.scans[phrase.index];
          for (int steps = 0;; ++steps) {
            store(scan.tested);
            if (stops(plan, scan, values)) break;
            if (steps == most_scan_steps) return run;
            if (scan.body) store(*scan.body);
            values[scan.variable] += plan.variables[scan.variable].sense;
          }
          break;
        }
      }
    }
  }
  run.ends = true;
  return run;
}

// The store whose subscript first leaves the row, where, and which way.
struct Target {
  std::size_t event;
  bool behind;  // At its first value, behind the way it goes; else past the bound ahead.
};

// A store's first subscript, where output or the loop's end follows; and each subscript that goes
// further ahead than the store's others have, and than where the test before the loop takes it to
// begin.
std::vector<Target> targets(const Plan& plan, const Run& run) {
  std::vector<Target> found;
  std::vector<bool> seen(plan.stores.size());
  std::vector<std::int64_t> furthest;
  for (const Store& store : plan.stores) furthest.push_back(plan.start(store));
  std::optional<std::size_t> last_show;
  for (std::size_t e = 0; e < run.events.size(); ++e)
    if (!run.events[e].store) last_show = e;
  for (std::size_t e = 0; e < run.events.size(); ++e) {
    const Event& event = run.events[e];
    if (!event.store) continue;
    const std::size_t k = *event.store;
    if (!seen[k] && (run.ends || (last_show && *last_show > e))) found.push_back({e, true});
    seen[k] = true;
    const std::int64_t beyond = (event.at - furthest[k]) * plan.ahead(plan.stores[k]);
    if (beyond > 0) found.push_back({e, false});
    if (beyond >= 0) furthest[k] = event.at;
  }
  return found;
}

// The least and the greatest subscript of a store, before its offset.
struct Span {
  std::int64_t low, high;

  void add(std::int64_t at) {
    low = std::min(low, at);
    high = std::max(high, at);
  }
  std::int64_t extent() const { return high - low + 1; }
};

// Aims the subscripts so that the target's is the first to leave the row, and gives the row's
// bounds. Until the output that follows it, or the loop's end, every other subscript keeps to the
// row, and so does where each store begins, which the test before the loop may take.
Bounds aim(Generator& g, Plan& plan, const Run& run, Target target, bool vector) {
  const Event& hit = run.events[target.event];
  const std::size_t aimed = *hit.store;
  std::size_t end = target.event;
  if (target.behind) {
    end = run.events.size();
    for (std::size_t e = target.event + 1; e < run.events.size(); ++e)
      if (!run.events[e].store) {
        end = e;
        break;
      }
  }
  std::vector<std::optional<Span>> spans(plan.stores.size());
  for (std::size_t k = 0; k < plan.stores.size(); ++k) {
    const std::int64_t first = plan.start(plan.stores[k]);
    if (k != aimed || !target.behind) spans[k] = Span{first, first};
  }
  for (std::size_t e = 0; e < end; ++e) {
    const Event& event = run.events[e];
    if (!event.store || e == target.event) continue;
    std::optional<Span>& span = spans[*event.store];
    if (span)
      span->add(event.at);
    else
      span = Span{event.at, event.at};
  }
  // The aimed subscript lies one beyond the row, at the side that `past` says.
  const int ahead = plan.ahead(plan.stores[aimed]);
  const bool past_upper = target.behind ? ahead < 0 : ahead > 0;
  std::int64_t extent = 1;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    if (!spans[k]) continue;
    if (k != aimed)
      extent = std::max(extent, spans[k]->extent());
    else
      extent = std::max(extent, past_upper ? hit.at - spans[k]->low : spans[k]->high - hit.at);
  }
  extent += g.dice.between(0, 2);
  const int lower = vector ? 1 : g.dice.between(-2, 3);
  const int upper = lower + static_cast<int>(extent) - 1;
  for (std::size_t k = 0; k < plan.stores.size(); ++k) {
    Store& store = plan.stores[k];
    if (k == aimed) {
      store.offset = static_cast<int>(past_upper ? upper + 1 - hit.at : lower - 1 - hit.at);
    } else {
      const Span span = spans[k].value_or(Span{0, 0});
      store.offset =
          g.dice.between(static_cast<int>(lower - span.low), static_cast<int>(upper - span.high));
    }
  }
  return {lower, upper};
}

// Now and then the first subscript behind, and mostly one past the bound ahead: often the last,
// which lies furthest from the store's value before the loop, so that a test before it that allows
// too few steps misses it.
Target any_target(Generator& g, const std::vector<Target>& targets) {
  std::vector<Target> behind, ahead;
  for (const Target& target : targets) (target.behind ? behind : ahead).push_back(target);
  if (!behind.empty() && (ahead.empty() || g.dice.one_in(3))) return g.dice.pick(behind);
  return g.dice.one_in(2) ? ahead.back() : g.dice.pick(ahead);
}

void bound(Generator& g, Variable& variable, int turns) {
  variable.bound = variable.first + variable.sense * turns;
  variable.strict = g.dice.one_in(3);
}

// Two variables that scans step toward each other, or one that rises; and a counter of the turns,
// where nothing else would end the loop.
Plan any_plan(Generator& g) {
  Plan plan;
  const int first = g.dice.between(-1, 3);
  plan.variables.push_back({.first = first, .sense = 1});
  if (g.dice.one_in(2)) {
    plan.variables.push_back({.first = first + g.dice.between(1, 6), .sense = -1});
    plan.scanned = 2;
    plan.meets = g.dice.one_in(2);
  }
  for (std::size_t k = 0; k < plan.scanned; ++k) {
    Variable& variable = plan.variables[k];
    variable.stepped = !g.dice.one_in(3);
    if (g.dice.one_in(2)) bound(g, variable, g.dice.between(0, 4));
  }
  const bool ends = std::ranges::any_of(plan.variables, [&](const Variable& variable) {
    return variable.stepped && (variable.bound || plan.meets);
  });
  if (!ends || g.dice.one_in(4)) {
    Variable& counter =
        plan.variables.emplace_back(Variable{.first = g.dice.between(-1, 2), .sense = 1});
    counter.stepped = true;
    bound(g, counter, g.dice.between(0, 3));
  }

  const auto any_store = [&](std::size_t variable) {
    plan.stores.push_back({variable, g.dice.one_in(4) ? -1 : 1, g.dice.between(0, 9)});
    return plan.stores.size() - 1;
  };
  for (int n = g.dice.between(1, 2); n > 0; --n) {
    // A second scan mostly steps the other variable, as a partition's do.
    const std::size_t k = plan.scanned == 2 && !plan.scans.empty() && !g.dice.one_in(3)
                              ? 1 - plan.scans.front().variable
                              : g.dice.between(0, static_cast<int>(plan.scanned) - 1);
    const Variable& variable = plan.variables[k];
    const int kind = g.dice.between(0, 3);
    const Stop stop = kind == 0 && plan.scanned == 2 ? Stop{Stop::Kind::meeting}
                      : kind == 1 ? Stop{Stop::Kind::parity, g.dice.between(0, 1)}
                                  : Stop{Stop::Kind::value,
                                         variable.first + variable.sense * g.dice.between(-1, 5)};
    const std::size_t tested = any_store(k);
    const std::optional<std::size_t> body =
        g.dice.one_in(3) ? std::optional(any_store(k)) : std::nullopt;
    plan.scans.push_back({k, stop, tested, body});
  }
  // A variable that no scan steps is stepped on every turn.
  for (std::size_t k = 0; k < plan.scanned; ++k)
    if (std::ranges::none_of(plan.scans, [&](const Scan& scan) { return scan.variable == k; }))
      plan.variables[k].stepped = true;

  std::vector<Phrase> phrases;
  for (std::size_t k = 0; k < plan.variables.size(); ++k)
    if (plan.variables[k].stepped) phrases.push_back({Phrase::Kind::step, k});
  for (std::size_t k = 0; k < plan.scans.size(); ++k) phrases.push_back({Phrase::Kind::scan, k});
  for (int n = g.dice.between(0, 2); n > 0; --n) {
    const std::size_t by = g.dice.pick(plan.scans).variable;
    phrases.push_back({Phrase::Kind::store, any_store(by)});
  }
  if (g.dice.one_in(3))
    phrases.push_back({Phrase::Kind::show, static_cast<std::size_t>(g.dice.between(
                                               0, static_cast<int>(plan.scanned) - 1))});
  plan.turn = {{Phrase::Kind::show, 0}};
  std::vector<int> steps(plan.variables.size());
  for (const Phrase& phrase : g.dice.shuffled(phrases)) {
    plan.turn.push_back(phrase);
    if (phrase.kind == Phrase::Kind::step) ++steps[phrase.index];
    if (phrase.kind == Phrase::Kind::store) {
      Store& store = plan.stores[phrase.index];
      store.least = steps[store.variable];
    }
  }
  return plan;
}

Unit value_of(Generator& g, const Variable& variable) {
  return dereferenced(identifier(g, variable.symbol));
}

// `v +:= 1` or `v -:= 1`.
Unit step(Generator& g, const Symbol& symbol, int sense) {
  const Mode integer = g.modes.integer();
  const Unit name = identifier(g, symbol);
  return {g.modes.none(), name.text + (sense > 0 ? " +:= 1" : " -:= 1"), Level::unit,
          [=](Machine& m) {
            Cell* const cell = name(m).name;
            m.assign(cell, checked(integer, __int128{m.fetch(cell).whole} + sense), integer);
            return Value{};
          }};
}

// A store into the row, where the program may end with a subscript fault.
Unit store_unit(Generator& g, const Plan& plan, const Store& store, const Symbol& row) {
  const Unit value = value_of(g, plan.variables[store.variable]);
  const Unit subscript = store.sign < 0 ? int_sum(int_denotation(g, store.offset), false, value)
                                        : int_offset(g, value, store.offset);
  const Unit assignation =
      assigned(indexed(g, identifier(g, row), {subscript}), int_denotation(g, store.stored));
  return {g.modes.none(), assignation.text, Level::unit, [=](Machine& m) {
            m.allow_faults(true);
            assignation(m);
            m.allow_faults(false);
            return Value{};
          }};
}

Unit stop_test(Generator& g, const Plan& plan, const Scan& scan) {
  const Mode boolean = g.modes.boolean();
  const Unit value = value_of(g, plan.variables[scan.variable]);
  switch (scan.stop.kind) {
    case Stop::Kind::value:
    case Stop::Kind::meeting: {
      const Unit other = scan.stop.kind == Stop::Kind::value
                             ? int_denotation(g, scan.stop.value)
                             : value_of(g, plan.variables[plan.scanned - 1 - scan.variable]);
      return dyadic(
          boolean, value, "/=", priority_of_equality, other,
          [](Machine&, const Value& a, const Value& b) { return Value{a.whole != b.whole}; });
    }
    case Stop::Kind::parity: {
      const bool odd_stops = scan.stop.value != 0;
      const Unit odd = monadic(boolean, "ODD", value,
                               [](Machine&, const Value& a) { return Value{a.whole % 2 != 0}; });
      if (!odd_stops) return odd;
      return monadic(boolean, "NOT", odd, [](Machine&, const Value& a) { return Value{!a.whole}; });
    }
  }
  return value;
}

// `WHILE (store; test) DO store; v +:= 1 OD`, where the test holds no bound of the variable: the
// loop proves nothing itself, and leaves its subscripts to the loop around.
Unit scan_unit(Generator& g, const Plan& plan, const Scan& scan, const Symbol& row,
               const std::optional<Symbol>& counter) {
  const Unit tested = store_unit(g, plan, plan.stores[scan.tested], row);
  const Unit test = stop_test(g, plan, scan);
  Units body;
  if (scan.body) body.push_back(store_unit(g, plan, plan.stores[*scan.body], row));
  if (counter && scan.counts) body.push_back(step(g, *counter, 1));
  const Variable& variable = plan.variables[scan.variable];
  body.push_back(step(g, variable.symbol, variable.sense));
  const Unit steps = sequence(body);
  return {g.modes.none(),
          "WHILE (" + tested.text + "; " + at(Level::unit, test) + ") DO " + steps.text + " OD",
          Level::unit, [=](Machine& m) {
            for (;;) {
              m.step();
              tested(m);
              if (!test(m).whole) return Value{};
              m.in_range(steps);
            }
          }};
}

std::string test_text(Generator& g, const Plan& plan) {
  std::vector<std::string> conjuncts;
  for (const Variable& variable : plan.variables) {
    if (!variable.bound) continue;
    const int bound = *variable.bound + (variable.strict ? variable.sense : 0);
    conjuncts.push_back(variable.symbol.name + (variable.sense > 0 ? " <" : " >") +
                        (variable.strict ? " " : "= ") + int_denotation(g, bound).text);
  }
  if (plan.meets)
    conjuncts.push_back(plan.variables[0].symbol.name + " <= " + plan.variables[1].symbol.name);
  std::string text;
  for (const std::string& conjunct : g.dice.shuffled(conjuncts))
    text += (text.empty() ? "" : g.dice.one_in(2) ? " ANDTH " : " AND ") + conjunct;
  return text;
}

// The loop, with its variables declared before it, storing into `row`.
Unit partition_loop(Generator& g, Mode mode, Plan plan, const Symbol& row,
                    const std::optional<Symbol>& counter) {
  for (Variable& variable : plan.variables)
    variable.symbol =
        g.symbols.emplace_back(g.new_symbol(Role::identifier, g.modes.name(g.modes.integer())));
  Units phrases;
  for (const Phrase& phrase : plan.turn) {
    switch (phrase.kind) {
      case Phrase::Kind::show:
        phrases.push_back(show(g, value_of(g, plan.variables[phrase.index])));
        break;
      case Phrase::Kind::step: {
        const Variable& variable = plan.variables[phrase.index];
        phrases.push_back(step(g, variable.symbol, variable.sense));
        break;
      }
      case Phrase::Kind::scan:
        phrases.push_back(scan_unit(g, plan, plan.scans[phrase.index], row, counter));
        break;
      case Phrase::Kind::store:
        phrases.push_back(store_unit(g, plan, plan.stores[phrase.index], row));
        break;
    }
  }
  const Unit body = series(phrases);
  std::string text = "(";
  for (const Variable& variable : plan.variables)
    text += "INT " + variable.symbol.name + " := " + int_denotation(g, variable.first).text + "; ";
  text += "WHILE " + test_text(g, plan) + " DO " + body.text + " OD)";

  const Mode integer = g.modes.integer();
  return {mode, text, Level::primary, [=](Machine& m) {
            return m.in_range([&](Machine&) {
              std::vector<std::int64_t> values;
              std::vector<Cell*> cells;
              for (const Variable& variable : plan.variables) {
                cells.push_back(m.generate(integer, m.depth()));
                m.assign(cells.back(), {variable.first}, integer);
                m.bind(variable.symbol.number, {.name = cells.back()});
              }
              const auto goes_on = [&] {
                values.clear();
                for (Cell* cell : cells) values.push_back(m.fetch(cell).whole);
                return plan.goes_on(values);
              };
              while (goes_on()) {
                m.step();
                m.in_range(body);
              }
              return Value{};
            });
          }};
}

// A row of the clause around the loop: a variable, whose elements the translator knows to lie side
// by side, or one on the heap, or an identity of a generator, whose elements the run-time finds to.
struct DeclaredRow {
  Symbol symbol;
  std::string text;
  bool on_heap;

  Cell* generate(Machine& m) const {
    Cell* const cell = m.generate(symbol.mode->inner, on_heap ? 0 : m.depth());
    m.bind(symbol.number, {.name = cell});
    return cell;
  }
};

DeclaredRow declared_row(Generator& g, Mode row) {
  const Symbol symbol = g.symbols.emplace_back(g.new_symbol(Role::identifier, g.modes.name(row)));
  const bool on_heap = g.dice.one_in(2);
  if (g.dice.one_in(4)) {
    const std::string generator = (on_heap ? "HEAP " : "LOC ") + actual(row);
    return {symbol, formal(symbol.mode) + " " + symbol.name + " = " + generator, on_heap};
  }
  const bool heap_variable = on_heap && g.dice.one_in(2);
  return {symbol, (heap_variable ? "HEAP " : "") + actual(row) + " " + symbol.name, heap_variable};
}

Unit in_clause(Generator& g, Mode mode, const Plan& plan, Mode row) {
  const DeclaredRow array = declared_row(g, row);
  const Unit loop = partition_loop(g, g.modes.none(), plan, array.symbol, {});
  return {mode, "(" + array.text + "; " + loop.text + ")", Level::primary, [=](Machine& m) {
            return m.in_range([&](Machine&) {
              array.generate(m);
              return loop(m);
            });
          }};
}

// The loop in a routine, which reaches the row as its parameter or by the name of the clause
// around. Where its scans step a variable of the program, the loop may keep it in a local of its
// own, and the variable is shown after the call.
Unit in_routine(Generator& g, Mode mode, Plan plan, Mode row, bool counts) {
  const Mode integer = g.modes.integer();
  const DeclaredRow array = declared_row(g, row);
  const bool given = g.dice.one_in(2);
  std::string text = "(" + array.text + "; ";
  std::optional<Symbol> counter;
  if (counts) {
    counter = g.symbols.emplace_back(g.new_symbol(Role::identifier, g.modes.name(integer)));
    text += "INT " + counter->name + " := 0; ";
    for (Scan& scan : plan.scans) scan.counts = &scan == &plan.scans.front() || g.dice.one_in(2);
  }
  const Mode procedure = g.modes.procedure(
      given ? std::vector{array.symbol.mode} : std::vector<Mode>{}, g.modes.none());
  const Symbol walk = g.new_symbol(Role::identifier, procedure);
  const Unit routine = routine_with(g, procedure, [&](const std::vector<Symbol>& parameters) {
    return partition_loop(g, g.modes.none(), plan, given ? parameters.front() : array.symbol,
                          counter);
  });
  g.symbols.push_back(walk);
  const Unit walked =
      call(g, identifier(g, walk), given ? Units{identifier(g, array.symbol)} : Units{});
  std::optional<Unit> shown;
  if (counter) shown = show(g, dereferenced(identifier(g, *counter)));
  text += "PROC " + walk.name + " = " + at(Level::unit, routine) + "; " + walked.text +
          (shown ? "; " + shown->text : "") + ")";
  return {mode, text, Level::primary, [=](Machine& m) {
            return m.in_range([&](Machine&) {
              array.generate(m);
              if (counter) {
                Cell* const cell = m.generate(integer, m.depth());
                m.assign(cell, {0}, integer);
                m.bind(counter->number, {.name = cell});
              }
              Binding& bound = m.bind(walk.number, {});
              bound.value = routine(m);
              walked(m);
              return shown ? (*shown)(m) : Value{};
            });
          }};
}

}  // namespace

Attempt partition_scans(Generator& g, Mode mode) {
  const Scope scope(g);
  constexpr int max_plans = 20;
  Plan plan;
  std::optional<Run> planned;
  std::vector<Target> found;
  for (int plans = 0; found.empty(); ++plans) {
    if (plans == max_plans) return {};
    plan = any_plan(g);
    planned = run(plan);
    if (planned) found = targets(plan, *planned);
  }
  const bool vector = g.dice.one_in(3);
  const Bounds bounds = aim(g, plan, *planned, any_target(g, found), vector);
  const Mode integer = g.modes.integer();
  const Mode row = vector ? g.modes.vector(integer, bounds.upper) : g.modes.row(integer, bounds);
  if (g.dice.one_in(2)) return in_clause(g, mode, plan, row);
  return in_routine(g, mode, plan, row, !g.dice.one_in(3));
}

}  // namespace oracle
