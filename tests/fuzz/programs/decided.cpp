// A row whose bounds are denotations, some of them below 1, declared without a value, and a nest of
// counted loops that stores into it. The parts of the loops are denotations, and every subscript is
// a denotation or a counter of the nest, negated or not, plus a constant: the translator then works
// out itself whether the subscripts stay within the bounds on every turn, and writes only the copy
// of the nest that the answer chooses. The subscripts are aimed at the bounds, at one of them or
// one past it, on the first or the last turn of a loop, so that a subscript may leave the row on
// any turn, or on none, by as little as one; the program must then fault on that turn, after what
// the turns before it printed. Now and then a bound or a part is an identity of a denotation
// instead, and the same nest is tested as it runs, before it.

#include <cstdint>
#include <limits>

#include "tests/fuzz/programs/generator.h"

namespace oracle {
namespace {

constexpr std::int64_t largest_int = std::numeric_limits<std::int32_t>::max();

struct Range {
  std::int64_t from, by, to;

  std::vector<std::int64_t> turns() const {
    std::vector<std::int64_t> values;
    for (std::int64_t i = from; by > 0 ? i <= to : i >= to; i += by) values.push_back(i);
    return values;
  }
};

// One to four turns, or now and then none; a limit that may lie short of the turn after the last;
// and now and then turns at the largest or the least INT, where a step more would leave INT.
Range any_range(Generator& g) {
  const std::int64_t by = g.dice.pick(std::vector{1, 1, 1, 2, 3, -1, -1, -2});
  const std::int64_t sense = by > 0 ? 1 : -1;
  const std::int64_t turns = g.dice.one_in(8) ? 0 : g.dice.between(1, 4);
  const std::int64_t short_of_next = g.dice.between(0, static_cast<int>(sense * by) - 1);
  if (turns == 0) {
    const std::int64_t from = g.dice.between(-3, 4);
    return {from, by, from - sense * g.dice.between(1, 2)};
  }
  const std::int64_t span = (turns - 1) * by + sense * short_of_next;
  if (g.dice.one_in(8)) {
    const std::int64_t to = sense * (largest_int - g.dice.between(0, 1));
    return {to - span, by, to};
  }
  const std::int64_t from = g.dice.between(-3, 4);
  return {from, by, from + span};
}

// A subscript: the counter of the `loop`th loop, or none, times the sign, plus the offset.
struct Subscript {
  std::optional<std::size_t> loop;
  int sign = 1;
  std::int64_t offset = 0;
};

// Mostly one of the bounds, and now and then one past it or one between them.
std::int64_t aim(Generator& g, Bounds bounds) {
  switch (g.dice.between(0, 5)) {
    case 0:
    case 1: return bounds.lower;
    case 2:
    case 3: return bounds.upper;
    case 4: return g.dice.one_in(2) ? bounds.lower - 1 : bounds.upper + 1;
    default: return g.dice.between(bounds.lower, std::max(bounds.lower, bounds.upper));
  }
}

// By a counter of one of the `open` loops, which takes the aimed value on its first or its last
// turn; or by a denotation. Where the offset would not be an INT, it is a denotation too.
Subscript any_subscript(Generator& g, const std::vector<Range>& ranges, std::size_t open,
                        Bounds bounds) {
  const std::int64_t aimed = aim(g, bounds);
  if (g.dice.one_in(6)) return {{}, 1, aimed};
  const std::size_t loop = g.dice.between(0, static_cast<int>(open) - 1);
  const Range& range = ranges[loop];
  const std::vector<std::int64_t> turns = range.turns();
  const std::int64_t at = turns.empty()      ? range.from
                          : g.dice.one_in(2) ? turns.front()
                                             : turns.back();
  const int sign = g.dice.one_in(4) ? -1 : 1;
  const std::int64_t offset = aimed - sign * at;
  if (offset < -largest_int || offset > largest_int) return {{}, 1, aimed};
  return {loop, sign, offset};
}

Unit subscript_unit(Generator& g, const Subscript& subscript, const std::vector<Symbol>& counters) {
  const auto offset = static_cast<int>(subscript.offset);
  if (!subscript.loop) return int_denotation(g, offset);
  const Unit counter = identifier(g, counters[*subscript.loop]);
  if (subscript.sign < 0) return int_sum(int_denotation(g, offset), false, counter);
  return int_offset(g, counter, offset);
}

// What the nest is written from. Where it is `tested`, some of the numbers of the row's bounds and
// of its loops' parts are identities of denotations, which the translator does not take for
// constants: the nest's test then runs before it.
struct Nest {
  Generator& g;
  Symbol row;
  std::vector<Range> ranges;
  std::vector<Symbol> counters;
  bool tested = false;
  std::string identities = "";  // Their declarations.

  // The number as a denotation, or as an identity declared before the row.
  std::string number(std::int64_t value) {
    const std::string denotation = int_denotation(g, static_cast<int>(value)).text;
    if (!tested || !g.dice.one_in(3)) return denotation;
    const std::string identity = g.new_symbol(Role::identifier, g.modes.integer()).name;
    identities += "INT " + identity + " = " + denotation + "; ";
    return identity;
  }
};

// `row[...] := value`, by counters of the `open` loops, where a subscript fault may end the
// program.
Unit store(Nest& nest, std::size_t open) {
  Generator& g = nest.g;
  Units subscripts;
  for (const Bounds bounds : nest.row.mode->inner->bounds)
    subscripts.push_back(
        subscript_unit(g, any_subscript(g, nest.ranges, open, bounds), nest.counters));
  const Unit assignation = assigned(indexed(g, identifier(g, nest.row), subscripts),
                                    int_denotation(g, g.dice.between(0, 9)));
  return {g.modes.none(), assignation.text, Level::unit, [=](Machine& m) {
            m.allow_faults(true);
            assignation(m);
            m.allow_faults(false);
            return Value{};
          }};
}

// The `level`th loop of the nest and those within it. Each turn shows its counter first.
Unit loops(Nest& nest, std::size_t level) {
  Generator& g = nest.g;
  const std::size_t open = level + 1;
  const bool innermost = open == nest.ranges.size();
  const Range range = nest.ranges[level];
  const Symbol counter = nest.counters[level];
  std::string text = "FOR " + counter.name + " FROM " + nest.number(range.from) + " ";
  if (range.by != 1) text += "BY " + nest.number(range.by) + " ";
  text += "TO " + nest.number(range.to) + " DO ";

  Units phrases{show(g, identifier(g, counter))};
  if (innermost || g.dice.one_in(2)) phrases.push_back(store(nest, open));
  if (!innermost) phrases.push_back(loops(nest, open));
  if (!innermost && g.dice.one_in(4)) phrases.push_back(store(nest, open));
  if (g.dice.one_in(4)) phrases.push_back(store(nest, open));
  const Unit body = series(phrases);
  return {g.modes.none(), text + body.text + " OD", Level::unit, [=](Machine& m) {
            for (const std::int64_t i : range.turns())
              m.in_range([&](Machine&) {
                m.bind(counter.number, {i});
                return body(m);
              });
            return Value{};
          }};
}

}  // namespace

Unit decided_store(Generator& g, Mode mode) {
  std::vector<Bounds> bounds;
  for (int n = g.dice.one_in(4) ? 2 : 1; n > 0; --n) {
    const int lower = g.dice.between(-3, 2);
    bounds.push_back({lower, lower + (g.dice.one_in(10) ? -1 : g.dice.between(0, 4))});
  }
  const Mode row = g.modes.table(g.modes.integer(), bounds);
  const Scope scope(g);
  Nest nest{g,
            g.symbols.emplace_back(g.new_symbol(Role::identifier, g.modes.name(row))),
            {},
            {},
            g.dice.one_in(2)};
  std::vector<std::string> pairs;
  for (const Bounds pair : bounds)
    pairs.push_back(nest.number(pair.lower) + ":" + nest.number(pair.upper));
  const std::string generator = "[" + join(pairs, ", ") + "] INT";
  // A variable, or an identity of a generator's name, on the stack or on the heap.
  const bool on_heap = g.dice.one_in(2);
  const std::string name = nest.row.name;
  const std::string declaration =
      g.dice.one_in(2)
          ? (on_heap ? "HEAP " : "") + generator + " " + name
          : formal(nest.row.mode) + " " + name + " = " + (on_heap ? "HEAP " : "LOC ") + generator;

  for (int n = g.dice.between(1, 3); n > 0; --n) {
    nest.ranges.push_back(any_range(g));
    nest.counters.push_back(
        g.symbols.emplace_back(g.new_symbol(Role::identifier, g.modes.integer())));
  }
  const Unit body = loops(nest, 0);
  const int row_number = nest.row.number;
  return {mode, "(" + nest.identities + declaration + "; " + body.text + ")", Level::primary,
          [=](Machine& m) {
            return m.in_range([&](Machine&) {
              m.bind(row_number, {.name = m.generate(row, on_heap ? 0 : m.depth())});
              return body(m);
            });
          }};
}

}  // namespace oracle
