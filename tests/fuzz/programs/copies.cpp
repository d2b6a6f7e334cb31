// Nests of counted loops that copy among rows of one shape: the innermost stores into a row, by the
// counters plus or minus constants, a formula of elements of other rows reached the same way. The
// rows go by more than one name: an identity of a row's name or of its value, a trim of it moved by
// one, a column or a row of a table, or the parameters of a routine that is given one row twice. A
// nest that reaches memory only by such subscripts may run its innermost loops as if no turn
// depended on another, once a test has shown that every row it writes lies apart from every other
// row it reaches and steps by one element. The model runs each nest turn by turn, and a store
// through one name is seen at once through every other, so the two agree only where that test is
// right. Now and then a nest is spoilt by what ties its turns together where the translator can see
// it: a row that it writes and reads, two stores into one row, a store that every turn overwrites,
// a sum kept in a variable, a call, or the name of an element.

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <span>

#include "tests/fuzz/programs/generator.h"

namespace oracle {
namespace {

constexpr int priority_of_plus = 6;
constexpr int largest_elements = 64;  // That a display may have.

// One name by which a nest reaches a row: an identifier of the row or of a name of it.
struct Reach {
  Symbol symbol;
  Mode row;

  bool is_name() const { return symbol.mode->is(Kind::name); }
  std::size_t dimensions() const { return row->bounds.size(); }
};

Mode row_of(Mode mode) { return mode->is(Kind::name) ? mode->inner : mode; }

bool is_copied(Mode element) {
  return (element->is(Kind::integer) || element->is(Kind::real)) && element->length == 0;
}

// Those of the rows in scope whose descriptors cannot change, of elements that the nests copy.
std::vector<Reach> rows_in_scope(Generator& g) {
  std::vector<Reach> found;
  for (const Symbol& symbol : g.visible(Role::identifier)) {
    const Mode row = row_of(symbol.mode);
    if (!symbol.mode->may_be_nil && row->is(Kind::row) && !row->flexible &&
        row->form != Form::istruct && is_copied(row->inner))
      found.push_back({symbol, row});
  }
  return found;
}

std::vector<Reach> of_shape(const std::vector<Reach>& reaches, Mode element,
                            std::size_t dimensions) {
  std::vector<Reach> found;
  for (const Reach& reach : reaches)
    if (reach.row->inner == element && reach.dimensions() == dimensions) found.push_back(reach);
  return found;
}

// A small INT, or a REAL of a few quarters.
Value small_value(Generator& g, Mode element) {
  if (element->is(Kind::integer)) return {g.dice.between(-9, 20)};
  return {.number = g.dice.between(-8, 40) / 4.0L};
}

Unit denotation(Generator& g, Mode element, const Value& value) {
  if (element->is(Kind::integer)) return int_denotation(g, static_cast<int>(value.whole));
  const long double size = std::abs(value.number.real());
  const char* const fractions[] = {"0", "25", "5", "75"};
  const int quarters = static_cast<int>(size * 4);
  const Unit magnitude = constant(
      element, std::to_string(quarters / 4) + "." + fractions[quarters % 4], {.number = size});
  if (value.number.real() >= 0) return magnitude;
  return {element, "-" + magnitude.text, Level::monadic, [=](Machine&) { return value; }};
}

Unit small_denotation(Generator& g, Mode element) {
  return denotation(g, element, small_value(g, element));
}

std::string display_text(Generator& g, Mode element, std::span<const Bounds> bounds,
                         Values& values) {
  std::vector<std::string> texts;
  for (int n = bounds[0].extent(); n > 0; --n) {
    if (bounds.size() > 1) {
      texts.push_back(display_text(g, element, bounds.subspan(1), values));
      continue;
    }
    values.push_back(small_value(g, element));
    texts.push_back(denotation(g, element, values.back()).text);
  }
  return "(" + join(texts, ", ") + ")";
}

// A row display of small values, with the bounds of the row's mode.
Unit filled_display(Generator& g, Mode row) {
  Values values;
  const std::string text = display_text(g, row->inner, row->bounds, values);
  const Unit display(row, text, Level::primary,
                     [=](Machine& m) { return m.make_row(row->bounds, values); });
  return with_own_bounds(needing(Context::strong, display));
}

Bounds any_bounds(Generator& g, int extent) {
  const int lower = g.dice.between(-1, 2);
  return {lower, lower + extent - 1};
}

Unit sum(const Unit& left, bool adds, const Unit& right) {
  const Mode mode = left.mode;
  return dyadic(mode, left, adds ? "+" : "-", priority_of_plus, right,
                [=](Machine&, const Value& a, const Value& b) {
                  if (mode->is(Kind::integer))
                    return checked(
                        mode, adds ? __int128{a.whole} + b.whole : __int128{a.whole} - b.whole);
                  return checked(adds ? a.number + b.number : a.number - b.number);
                });
}

// An element that a nest reaches. In each dimension its subscript is the counter of a loop plus an
// offset, or, where there is no loop, the offset alone.
struct Access {
  Reach reach;
  std::vector<std::optional<int>> loops;
  std::vector<int> offsets;
};

// By the counters of the innermost loops, one for each dimension, moved by up to `spread`. A
// dimension other than the last may now and then be fixed.
Access counted_access(Generator& g, const Reach& reach, int loops, int spread) {
  const int dimensions = static_cast<int>(reach.dimensions());
  Access access{reach, {}, {}};
  for (int k = 0; k < dimensions; ++k) {
    const Bounds bounds = reach.row->bounds[k];
    if (k + 1 < dimensions && g.dice.one_in(5)) {
      access.loops.push_back({});
      access.offsets.push_back(g.dice.between(bounds.lower, bounds.upper));
    } else {
      access.loops.push_back(loops - dimensions + k);
      access.offsets.push_back(g.dice.between(-spread, spread));
    }
  }
  return access;
}

struct Range {
  int from;
  int by;
  int to;
};

// Each loop's range keeps every subscript within its bounds on every turn, so that the nest is
// proved, unless no range can.
std::vector<Range> ranges_for(Generator& g, const std::vector<Access>& accesses, int loops) {
  constexpr int none = std::numeric_limits<int>::max();
  std::vector<Bounds> allowed(loops, {-none, none});
  for (const Access& access : accesses)
    for (std::size_t k = 0; k < access.loops.size(); ++k)
      if (const std::optional<int> loop = access.loops[k]) {
        const Bounds bounds = access.reach.row->bounds[k];
        allowed[*loop].lower = std::max(allowed[*loop].lower, bounds.lower - access.offsets[k]);
        allowed[*loop].upper = std::min(allowed[*loop].upper, bounds.upper - access.offsets[k]);
      }
  std::vector<Range> ranges;
  for (Bounds bounds : allowed) {
    if (bounds.lower == -none) bounds = {1, g.dice.between(1, 3)};  // It only repeats the others.
    if (g.dice.one_in(5)) bounds.lower += g.dice.between(0, 2);
    if (g.dice.one_in(5)) bounds.upper -= g.dice.between(0, 2);
    const int by = g.dice.one_in(6) ? 2 : 1;
    if (g.dice.one_in(5))
      ranges.push_back({bounds.upper, -by, bounds.lower});
    else
      ranges.push_back({bounds.lower, by, bounds.upper});
  }
  return ranges;
}

// The counters of the loops, outermost first, are in scope while the accesses are written.
Unit access_unit(Generator& g, const Access& access, const std::vector<Symbol>& counters) {
  Units subscripts;
  for (std::size_t k = 0; k < access.loops.size(); ++k)
    subscripts.push_back(access.loops[k] ? int_offset(g, identifier(g, counters[*access.loops[k]]),
                                                      access.offsets[k])
                                         : int_denotation(g, access.offsets[k]));
  return indexed(g, identifier(g, access.reach.symbol), subscripts);
}

Unit read_unit(Generator& g, const Access& access, const std::vector<Symbol>& counters) {
  const Unit element = access_unit(g, access, counters);
  return access.reach.is_name() ? dereferenced(element) : element;
}

Unit as_statement(Generator& g, const Unit& unit) {
  return {g.modes.none(), unit.text, Level::unit, [=](Machine& m) {
            unit(m);
            return Value{};
          }};
}

// `name +:= value`.
Unit added_to(Generator& g, const Unit& name, const Unit& value) {
  const Mode mode = value.mode;
  return {g.modes.none(), at(Level{1}, name) + " +:= " + at(Level{2}, operand(value)), Level::unit,
          [=](Machine& m) {
            const Values both = collaterally(m, {name, value});
            const Value old = m.fetch(both[0].name);
            m.assign(both[0].name,
                     mode->is(Kind::integer) ? checked(mode, __int128{old.whole} + both[1].whole)
                                             : checked(old.number + both[1].number),
                     mode);
            return Value{};
          }};
}

Unit loop(Generator& g, const Symbol& counter, Range range, const Unit& body) {
  std::string text = "FOR " + counter.name + " ";
  if (range.from != 1) text += "FROM " + at(Level::unit, int_denotation(g, range.from)) + " ";
  if (range.by != 1) text += "BY " + at(Level::unit, int_denotation(g, range.by)) + " ";
  text += "TO " + at(Level::unit, int_denotation(g, range.to)) + " DO " + body.text + " OD";
  return {g.modes.none(), text, Level::unit, [=](Machine& m) {
            for (int i = range.from; range.by > 0 ? i <= range.to : i >= range.to; i += range.by)
              m.in_range([&](Machine&) {
                m.bind(counter.number, {i});
                return body(m);
              });
            return Value{};
          }};
}

// What spoils a nest for running its turns in any order.
enum class Spoiler { none, read_back, second_store, same_element, sum, element_name, call, plus };

// Declarations that the nest needs, and the nest. All of the reaches are of one shape.
Units copying_nest(Generator& g, const std::vector<Reach>& reaches) {
  std::vector<Reach> written;
  std::ranges::copy_if(reaches, std::back_inserter(written), &Reach::is_name);
  if (written.empty()) return {};
  const Mode element = reaches[0].row->inner;
  const int dimensions = static_cast<int>(reaches[0].dimensions());
  const int loops = dimensions + (dimensions == 1 && g.dice.one_in(4));
  const Spoiler spoiler =
      g.dice.one_in(4) ? Spoiler(g.dice.between(1, int(Spoiler::plus))) : Spoiler::none;

  Units phrases;
  std::vector<Access> stores{counted_access(g, g.dice.pick(written), loops, 1)};
  if (g.dice.one_in(4)) stores.push_back(counted_access(g, g.dice.pick(written), loops, 1));
  if (spoiler == Spoiler::second_store) {
    Access again = stores[0];
    again.offsets.back() += g.dice.one_in(2) ? 1 : -1;
    stores.push_back(again);
  }
  if (spoiler == Spoiler::same_element) {
    const Bounds last = stores[0].reach.row->bounds.back();
    stores[0].loops.back() = {};
    stores[0].offsets.back() = g.dice.between(last.lower, last.upper);
  }
  // The terms of each store's formula: elements, or else small values.
  std::vector<std::vector<std::optional<Access>>> terms;
  for (const Access& store : stores) {
    std::vector<std::optional<Access>>& formula = terms.emplace_back();
    for (int n = g.dice.between(1, 3); n > 0; --n)
      formula.push_back(g.dice.one_in(5)
                            ? std::nullopt
                            : std::optional(counted_access(g, g.dice.pick(reaches), loops, 2)));
    if (spoiler == Spoiler::read_back) {
      Access back = store;
      back.offsets.back() += g.dice.pick(std::vector{-2, -1, -1, 1});
      formula.push_back(back);
    }
  }
  std::vector<Access> accesses = stores;
  for (const auto& formula : terms)
    for (const std::optional<Access>& term : formula)
      if (term) accesses.push_back(*term);
  const std::vector<Range> ranges = ranges_for(g, accesses, loops);

  // A variable of the nest's own, which a plain nest may read, or the sum that spoils it.
  std::optional<Symbol> own;
  if (spoiler == Spoiler::sum || g.dice.one_in(4)) {
    phrases.push_back(variable_declaration(g, small_denotation(g, element)));
    own = g.symbols.back();
  }
  std::optional<Symbol> element_name;
  if (spoiler == Spoiler::element_name) {
    Access fixed{g.dice.pick(written), {}, {}};
    for (const Bounds bounds : fixed.reach.row->bounds) {
      fixed.loops.emplace_back();
      fixed.offsets.push_back(g.dice.between(bounds.lower, bounds.upper));
    }
    phrases.push_back(identity_declaration(g, access_unit(g, fixed, {})));
    element_name = g.symbols.back();
  }

  const Scope scope(g);
  std::vector<Symbol> counters;
  for (int n = 0; n < loops; ++n)
    counters.push_back(g.symbols.emplace_back(g.new_symbol(Role::identifier, g.modes.integer())));
  Units body;
  for (std::size_t s = 0; s < stores.size(); ++s) {
    std::optional<Unit> value;
    for (const std::optional<Access>& term : terms[s]) {
      const Unit next = term ? read_unit(g, *term, counters) : small_denotation(g, element);
      value = value ? sum(*value, !g.dice.one_in(3), next) : next;
    }
    if (s == 0 && own && spoiler != Spoiler::sum)
      value = sum(*value, true, dereferenced(identifier(g, *own)));
    if (s == 0 && element_name)
      value = sum(*value, true, dereferenced(identifier(g, *element_name)));
    const Unit name = access_unit(g, stores[s], counters);
    body.push_back(s == 0 && spoiler == Spoiler::plus ? added_to(g, name, *value)
                                                      : as_statement(g, assigned(name, *value)));
  }
  if (spoiler == Spoiler::sum) {
    const Unit total = identifier(g, *own);
    const Unit next =
        terms[0][0] ? read_unit(g, *terms[0][0], counters) : small_denotation(g, element);
    body.insert(body.begin() + g.dice.between(0, static_cast<int>(body.size())),
                as_statement(g, assigned(total, sum(dereferenced(total), true, next))));
  }
  if (spoiler == Spoiler::call) body.push_back(show(g, identifier(g, counters.back())));

  Unit nest = series(body);
  for (int n = loops; n-- > 0;) nest = loop(g, counters[n], ranges[n], nest);
  phrases.push_back(nest);
  return phrases;
}

// A row in scope under another name, or a part of it: the same row, its value, a trim of it moved
// by one, or of a table, a column or a row.
Attempt alias_declaration(Generator& g, const std::vector<Reach>& reaches) {
  if (reaches.empty()) return {};
  const Reach base = g.dice.pick(reaches);
  const Unit whole = identifier(g, base.symbol);
  const bool as_value = !base.is_name() || g.dice.one_in(3);
  const Unit source = base.is_name() && as_value ? dereferenced(whole) : whole;
  const auto of_mode = [&](Mode row) { return as_value ? row : g.modes.name(row); };
  std::vector<Bounds> bounds = base.row->bounds;
  const Mode element = base.row->inner;
  switch (g.dice.between(0, 2)) {
    case 0:
      if (base.is_name() && as_value) return identity_declaration(g, source);
      return identity_declaration(g, whole);
    case 1: {
      Bounds& shorter = bounds[g.dice.between(0, static_cast<int>(bounds.size()) - 1)];
      // A display of a table with one row is read as the rowing of one row.
      if (shorter.extent() < 3) return {};
      const int lower = g.dice.one_in(2) ? shorter.lower : 1;
      shorter = {lower, lower + shorter.extent() - 2};
      return identity_declaration(g, sliced(g, source, of_mode(g.modes.table(element, bounds))));
    }
    default: {
      if (bounds.size() != 2) return {};
      const bool column = !g.dice.one_in(3);
      const Mode part = g.modes.row(element, bounds[column ? 0 : 1]);
      return identity_declaration(g, sliced(g, source, of_mode(part), !column));
    }
  }
}

// Procedures in scope that take a name of a row and a row or its name, and yield nothing.
std::vector<Symbol> copying_routines(Generator& g, Mode row) {
  std::vector<Symbol> found;
  for (const Symbol& symbol : g.visible(Role::identifier)) {
    const Mode mode = symbol.mode;
    if (mode->is(Kind::procedure) && mode->inner->is(Kind::none) && mode->parts.size() == 2 &&
        mode->parts[0] == g.modes.name(row) && row_of(mode->parts[1]) == row)
      found.push_back(symbol);
  }
  return found;
}

// The routine, given one row twice, or two rows.
Units routine_calls(Generator& g, const Symbol& routine, const std::vector<Reach>& reaches) {
  const Mode row = row_of(routine.mode->parts[1]);
  std::vector<Reach> fitting;
  for (const Reach& reach : reaches)
    if (reach.row == row && reach.is_name()) fitting.push_back(reach);
  if (fitting.empty()) return {};
  Units calls;
  for (int n = g.dice.between(1, 2); n > 0; --n) {
    const Reach first = g.dice.pick(fitting);
    const Reach second = g.dice.one_in(2) ? first : g.dice.pick(fitting);
    const Unit other = identifier(g, second.symbol);
    calls.push_back(call(g, identifier(g, routine),
                         {identifier(g, first.symbol),
                          routine.mode->parts[1]->is(Kind::name) ? other : dereferenced(other)}));
  }
  return calls;
}

// A routine whose body is a nest that copies from its second parameter into its first.
Unit copying_routine(Generator& g, Mode row) {
  const Mode source = g.dice.one_in(3) ? row : g.modes.name(row);
  const Mode mode = g.modes.procedure({g.modes.name(row), source}, g.modes.none());
  return identity_declaration(g, routine_with(g, mode, [&](const std::vector<Symbol>& parameters) {
                                std::vector<Reach> reaches;
                                for (const Symbol& parameter : parameters)
                                  reaches.push_back({parameter, row});
                                return series(copying_nest(g, reaches));
                              }));
}

}  // namespace

// Their bounds and subscripts are denotations.
Units shared_rows(Generator& g) {
  g.depth = -1;
  const Mode element = g.dice.one_in(4) ? g.modes.plain(Kind::real) : g.modes.integer();
  // Long enough rows give the C compiler's copies of a loop room to run.
  const int extent = g.dice.one_in(3) ? g.dice.between(3, 8) : g.dice.between(9, 24);
  std::vector<Bounds> bounds{any_bounds(g, extent)};
  if (g.dice.one_in(4)) {
    const int rows = g.dice.between(2, 4);
    bounds = {any_bounds(g, rows), any_bounds(g, g.dice.between(3, largest_elements / rows / 2))};
  }
  const Mode row = g.modes.table(element, bounds);
  Units phrases;
  for (int n = g.dice.between(2, 3); n > 0; --n)
    phrases.push_back(variable_declaration(g, filled_display(g, row)));
  if (bounds.size() == 1 && g.dice.one_in(2)) {
    // Its columns have the bounds of the rows.
    const Mode table = g.modes.table(
        element,
        {bounds[0], any_bounds(g, g.dice.between(2, std::min(3, largest_elements / extent)))});
    phrases.push_back(variable_declaration(g, filled_display(g, table)));
  }
  if (g.dice.one_in(2)) phrases.push_back(copying_routine(g, row));
  return phrases;
}

Units copying_phrases(Generator& g) {
  g.depth = -1;
  const std::vector<Reach> all = rows_in_scope(g);
  std::vector<Reach> written;
  std::ranges::copy_if(all, std::back_inserter(written), &Reach::is_name);
  if (written.empty()) return {};
  const Reach chosen = g.dice.pick(written);
  const Mode element = chosen.row->inner;
  const std::size_t dimensions = chosen.dimensions();

  Units phrases;
  for (int n = g.dice.between(0, 2); n > 0; --n) {
    const std::vector<Reach> now = rows_in_scope(g);
    // The columns and rows of a table reach as far as rows of one dimension.
    std::vector<Reach> bases = of_shape(now, element, dimensions);
    if (dimensions == 1 && g.dice.one_in(2)) bases = of_shape(now, element, 2);
    if (const Attempt alias = alias_declaration(g, bases)) phrases.push_back(*alias);
  }
  const std::vector<Reach> reaches = of_shape(rows_in_scope(g), element, dimensions);
  const std::vector<Symbol> routines = copying_routines(g, chosen.row);
  const Units more = !routines.empty() && g.dice.one_in(2)
                         ? routine_calls(g, g.dice.pick(routines), reaches)
                         : copying_nest(g, reaches);
  phrases.insert(phrases.end(), more.begin(), more.end());
  return phrases;
}

}  // namespace oracle
