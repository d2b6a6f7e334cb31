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
constexpr int priority_of_times = 7;
constexpr int priority_of_upb = 8;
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

// The variable whose row an identity's is, or part of it; or the symbol itself.
int root(const Generator& g, const Reach& reach) {
  const auto alias = g.row_roots.find(reach.symbol.number);
  return alias == g.row_roots.end() ? reach.symbol.number : alias->second;
}

// One subscript: the counter of a loop plus the offset, or, where there is no loop, the offset
// alone, which an identity may give.
struct Subscript {
  std::optional<int> loop;
  int offset;
  bool named = false;
};

// Where `trimmed`, the element is reached through a trim of the symbol's row, of the reach's mode.
struct Access {
  Reach reach;
  std::vector<Subscript> subscripts;
  bool trimmed = false;
};

// By the counters of the innermost loops, one for each dimension, moved by up to `spread`. A
// dimension other than the last may be fixed now and then, and where the access is `read`, the
// last too.
Access counted_access(Generator& g, const Reach& reach, int loops, int spread, bool read) {
  const int dimensions = static_cast<int>(reach.dimensions());
  Access access{reach, {}};
  for (int k = 0; k < dimensions; ++k) {
    const Bounds bounds = reach.row->bounds[k];
    const bool last = k + 1 == dimensions;
    if ((!last || read) && g.dice.one_in(last ? 10 : 5))
      access.subscripts.push_back(
          {{}, g.dice.between(bounds.lower, bounds.upper), g.dice.one_in(3)});
    else
      access.subscripts.push_back({loops - dimensions + k, g.dice.between(-spread, spread)});
  }
  return access;
}

Access fixed_access(Generator& g, const Reach& reach) {
  Access access{reach, {}};
  for (const Bounds bounds : reach.row->bounds)
    access.subscripts.push_back({{}, g.dice.between(bounds.lower, bounds.upper)});
  return access;
}

// What spoils a nest for running its turns in any order.
enum class Spoiler {
  none,
  read_back,
  second_store,
  same_element,
  sum,
  element_name,
  call,
  plus,
  trim,
};

// A nest, before any of it is written. Its innermost loop holds the stores.
struct Plan {
  int loops;
  Spoiler spoiler;
  bool downwards;  // The innermost loop's counter; the others' are chosen with their ranges.
  std::vector<Access> stores;
  std::vector<std::vector<std::optional<Access>>> terms;  // Of each store's formula, if elements.
  std::optional<Reach> element_name;                      // That is read in the body.
};

// A plain nest reads no row by a name that it writes by. Reads of the rows that it writes, under
// other names, are what its test is for.
Reach term_reach(Generator& g, const std::vector<Reach>& reaches, const std::vector<Access>& stores,
                 const Access& store) {
  std::vector<Reach> read;
  std::vector<Reach> others;
  for (const Reach& reach : reaches) {
    if (std::ranges::any_of(stores, [&](const Access& access) {
          return access.reach.symbol.number == reach.symbol.number;
        }))
      continue;
    read.push_back(reach);
    if (root(g, reach) == root(g, store.reach)) others.push_back(reach);
  }
  if (read.empty()) return store.reach;
  return g.dice.pick(!others.empty() && g.dice.one_in(2) ? others : read);
}

// Another name of the row that the store writes is read mostly where the store has been a turn or
// two before, and now and then where it will be.
Access read_access(Generator& g, const std::vector<Reach>& reaches, const Plan& plan,
                   const Access& store) {
  const Reach reach = term_reach(g, reaches, plan.stores, store);
  if (reach.symbol.number == store.reach.symbol.number || root(g, reach) != root(g, store.reach) ||
      reach.row != store.reach.row || g.dice.one_in(3))
    return counted_access(g, reach, plan.loops, 2, true);
  Access near{reach, store.subscripts};
  const int behind = g.dice.pick(std::vector{-2, -1, -1, 1});
  near.subscripts.back().offset += plan.downwards ? -behind : behind;
  return near;
}

// An element of a trim, moved by one, of the row that the store writes, or of another name of it.
std::optional<Access> trimmed_access(Generator& g, const std::vector<Reach>& reaches,
                                     const Plan& plan, const Access& store) {
  std::vector<Reach> same;
  for (const Reach& reach : reaches)
    if (root(g, reach) == root(g, store.reach) && reach.row->bounds.back().extent() > 2)
      same.push_back(reach);
  if (same.empty()) return {};
  Reach trim = g.dice.pick(same);
  std::vector<Bounds> bounds = trim.row->bounds;
  const int lower = g.dice.one_in(2) ? bounds.back().lower : 1;
  bounds.back() = {lower, lower + bounds.back().extent() - 2};
  trim.row = g.modes.table(trim.row->inner, bounds);
  Access access = counted_access(g, trim, plan.loops, 2, true);
  access.trimmed = true;
  return access;
}

Plan nest_plan(Generator& g, const std::vector<Reach>& reaches, const std::vector<Reach>& written) {
  const int dimensions = static_cast<int>(reaches[0].dimensions());
  // A sum of REAL elements shows the order in which they are added.
  const bool real = reaches[0].row->inner->is(Kind::real);
  Plan plan{dimensions + g.dice.one_in(dimensions == 1 ? 4 : 8),
            !g.dice.one_in(4)          ? Spoiler::none
            : real && g.dice.one_in(2) ? Spoiler::sum
                                       : Spoiler(g.dice.between(1, int(Spoiler::trim))),
            g.dice.one_in(5)};
  plan.stores.push_back(counted_access(g, g.dice.pick(written), plan.loops, 1, false));
  if (g.dice.one_in(4))
    plan.stores.push_back(counted_access(g, g.dice.pick(written), plan.loops, 1, false));
  Access& first = plan.stores[0];
  if (plan.spoiler == Spoiler::second_store) {
    Access again = first;
    again.subscripts.back().offset += g.dice.one_in(2) ? 1 : -1;
    plan.stores.push_back(again);
  }
  if (plan.spoiler == Spoiler::same_element) {
    // Each turn stores into one element, or, by an outer counter, each turn of the inner loop.
    const Bounds last = first.reach.row->bounds.back();
    first.subscripts.back() = plan.loops > dimensions && g.dice.one_in(2)
                                  ? Subscript{0, 0}
                                  : Subscript{{}, g.dice.between(last.lower, last.upper)};
  }
  for (const Access& store : plan.stores) {
    std::vector<std::optional<Access>>& formula = plan.terms.emplace_back();
    for (int n = g.dice.between(1, 3); n > 0; --n)
      formula.push_back(g.dice.one_in(5) ? std::nullopt
                                         : std::optional(read_access(g, reaches, plan, store)));
    if (plan.spoiler == Spoiler::read_back) {
      Access back = store;
      back.subscripts.back().offset += g.dice.pick(std::vector{-2, -1, -1, 1});
      formula.push_back(back);
    }
    if (plan.spoiler == Spoiler::trim) formula.push_back(trimmed_access(g, reaches, plan, store));
  }
  if (plan.spoiler == Spoiler::element_name) {
    std::vector<Reach> same;
    for (const Reach& reach : reaches)
      if (root(g, reach) == root(g, first.reach)) same.push_back(reach);
    plan.element_name = g.dice.pick(same);
  }
  return plan;
}

// A bound of a row in one of its dimensions, plus a constant.
struct BoundPart {
  Reach reach;
  std::size_t dimension;
  bool upper;
  int offset;
};

// The values of a loop's parts, and the bounds that may give its first and its last.
struct Range {
  int from;
  int by;
  int to;
  std::optional<BoundPart> from_part, to_part;
};

// A row's bound, if one of the rows that the loop's counter subscripts will do.
std::optional<BoundPart> bound_part(Generator& g, const std::vector<BoundPart>& candidates,
                                    bool upper, int value) {
  if (candidates.empty() || g.dice.one_in(3)) return {};
  BoundPart part = g.dice.pick(candidates);
  const Bounds bounds = part.reach.row->bounds[part.dimension];
  part.upper = upper;
  part.offset = value - (upper ? bounds.upper : bounds.lower);
  return part;
}

// Each loop's range keeps every subscript within its bounds on every turn, so that the nest is
// proved, unless no range can. Where a part is a row's bound, the C compiler does not see what the
// loop's range is, and cannot take its turns one by one.
std::vector<Range> ranges_for(Generator& g, const Plan& plan) {
  std::vector<Access> accesses = plan.stores;
  for (const auto& formula : plan.terms)
    for (const std::optional<Access>& term : formula)
      if (term) accesses.push_back(*term);
  constexpr int none = std::numeric_limits<int>::max();
  std::vector<Bounds> allowed(plan.loops, {-none, none});
  std::vector<std::vector<BoundPart>> candidates(plan.loops);
  for (const Access& access : accesses)
    for (std::size_t k = 0; k < access.subscripts.size(); ++k)
      if (const Subscript subscript = access.subscripts[k]; subscript.loop) {
        const Bounds bounds = access.reach.row->bounds[k];
        Bounds& range = allowed[*subscript.loop];
        range.lower = std::max(range.lower, bounds.lower - subscript.offset);
        range.upper = std::min(range.upper, bounds.upper - subscript.offset);
        candidates[*subscript.loop].push_back({access.reach, k, false, 0});
      }
  std::vector<Range> ranges;
  for (int n = 0; n < plan.loops; ++n) {
    Bounds bounds = allowed[n];
    if (bounds.lower == -none) bounds = {1, g.dice.between(1, 3)};  // It only repeats the others.
    if (g.dice.one_in(5) && bounds.extent() > 4) bounds.lower += g.dice.between(1, 2);
    if (g.dice.one_in(5) && bounds.extent() > 4) bounds.upper -= g.dice.between(1, 2);
    const int by = g.dice.one_in(6) ? 2 : 1;
    const bool down = n + 1 == plan.loops ? plan.downwards : g.dice.one_in(5);
    Range range{down ? bounds.upper : bounds.lower, down ? -by : by,
                down ? bounds.lower : bounds.upper};
    range.from_part = bound_part(g, candidates[n], down, range.from);
    range.to_part = bound_part(g, candidates[n], !down, range.to);
    ranges.push_back(range);
  }
  return ranges;
}

// The counters of the loops, outermost first, are in scope while the accesses are written, and
// so are the identities of the `fixed` subscripts, in the order of the accesses.
Unit access_unit(Generator& g, const Access& access, const std::vector<Symbol>& counters,
                 std::vector<Symbol>::const_iterator* fixed = nullptr) {
  Units subscripts;
  for (const Subscript& subscript : access.subscripts)
    subscripts.push_back(
        subscript.loop ? int_offset(g, identifier(g, counters[*subscript.loop]), subscript.offset)
        : subscript.named && fixed ? identifier(g, *(*fixed)++)
                                   : int_denotation(g, subscript.offset));
  const Unit row = identifier(g, access.reach.symbol);
  if (!access.trimmed) return indexed(g, row, subscripts);
  const Mode trim = access.reach.row;
  return indexed(g, sliced(g, row, access.reach.is_name() ? g.modes.name(trim) : trim, false),
                 subscripts);
}

Unit read_unit(Generator& g, const Access& access, const std::vector<Symbol>& counters,
               std::vector<Symbol>::const_iterator* fixed) {
  const Unit element = access_unit(g, access, counters, fixed);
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

// A REAL sum of thirds, each rounded as C rounds a double, so that its order shows.
Unit sum_of_thirds(const Unit& total, const Unit& term) {
  const Mode mode = term.mode;
  const auto rounded = [](double x) { return Value{.number = static_cast<long double>(x)}; };
  const Unit third =
      dyadic(mode, term, "/", priority_of_times, constant(mode, "3.0", {.number = 3}),
             [=](Machine&, const Value& a, const Value&) {
               return rounded(static_cast<double>(a.number.real()) / 3.0);
             });
  return dyadic(
      mode, dereferenced(total), "+", priority_of_plus, third,
      [=](Machine&, const Value& a, const Value& b) {
        return rounded(static_cast<double>(a.number.real()) + static_cast<double>(b.number.real()));
      });
}

Unit bound_unit(Generator& g, const BoundPart& part) {
  const Unit row = identifier(g, part.reach.symbol);
  const auto bound = [part](Machine& m, const Value& row) {
    const Bounds bounds = (row.name ? m.row_of(row.name) : row.row).bounds[part.dimension];
    return Value{part.upper ? bounds.upper : bounds.lower};
  };
  const Mode integer = g.modes.integer();
  const std::string symbol = part.upper ? "UPB" : "LWB";
  const Unit whole =
      part.reach.dimensions() == 1
          ? monadic(integer, symbol, row, bound)
          : dyadic(integer, int_denotation(g, static_cast<int>(part.dimension) + 1), symbol,
                   priority_of_upb, row,
                   [=](Machine& m, const Value&, const Value& row) { return bound(m, row); });
  return int_offset(g, whole, part.offset);
}

Unit loop(Generator& g, const Symbol& counter, const Range& range, const Unit& body) {
  std::string text = "FOR " + counter.name + " ";
  const Unit from =
      range.from_part ? bound_unit(g, *range.from_part) : int_denotation(g, range.from);
  const Unit to = range.to_part ? bound_unit(g, *range.to_part) : int_denotation(g, range.to);
  if (range.from != 1 || range.from_part) text += "FROM " + at(Level::unit, from) + " ";
  if (range.by != 1) text += "BY " + at(Level::unit, int_denotation(g, range.by)) + " ";
  text += "TO " + at(Level::unit, to) + " DO " + body.text + " OD";
  return {g.modes.none(), text, Level::unit, [=](Machine& m) {
            const std::int64_t first = from(m).whole;
            const std::int64_t last = to(m).whole;
            for (std::int64_t i = first; range.by > 0 ? i <= last : i >= last; i += range.by)
              m.in_range([&](Machine&) {
                m.bind(counter.number, {i});
                return body(m);
              });
            return Value{};
          }};
}

// Declarations that the nest needs, and the nest. All of the reaches are of one shape.
Units copying_nest(Generator& g, const std::vector<Reach>& reaches) {
  std::vector<Reach> written;
  std::ranges::copy_if(reaches, std::back_inserter(written), &Reach::is_name);
  if (written.empty()) return {};
  const Plan plan = nest_plan(g, reaches, written);
  const std::vector<Range> ranges = ranges_for(g, plan);
  const Mode element = reaches[0].row->inner;
  const bool sums = plan.spoiler == Spoiler::sum;

  // A variable of the nest's own, which a plain nest may read, or the sum that spoils it; the
  // identities of fixed subscripts; the name of an element.
  Units phrases;
  std::optional<Symbol> own;
  if (sums || g.dice.one_in(4)) {
    phrases.push_back(variable_declaration(g, small_denotation(g, element)));
    own = g.symbols.back();
  }
  std::vector<Symbol> fixed;
  for (const auto& formula : plan.terms)
    for (const std::optional<Access>& term : formula)
      for (const Subscript& subscript : term ? term->subscripts : std::vector<Subscript>{})
        if (subscript.named && !subscript.loop) {
          phrases.push_back(identity_declaration(g, int_denotation(g, subscript.offset)));
          fixed.push_back(g.symbols.back());
        }
  std::optional<Symbol> element_name;
  if (plan.element_name) {
    phrases.push_back(
        identity_declaration(g, access_unit(g, fixed_access(g, *plan.element_name), {})));
    element_name = g.symbols.back();
  }

  const Scope scope(g);
  std::vector<Symbol> counters;
  for (int n = 0; n < plan.loops; ++n)
    counters.push_back(g.symbols.emplace_back(g.new_symbol(Role::identifier, g.modes.integer())));
  auto next_fixed = fixed.cbegin();
  Units body;
  for (std::size_t s = 0; s < plan.stores.size(); ++s) {
    std::optional<Unit> value;
    for (const std::optional<Access>& term : plan.terms[s]) {
      const Unit next =
          term ? read_unit(g, *term, counters, &next_fixed) : small_denotation(g, element);
      value = value ? sum(*value, !g.dice.one_in(3), next) : next;
    }
    if (s == 0 && own && !sums) value = sum(*value, true, dereferenced(identifier(g, *own)));
    if (s == 0 && element_name)
      value = sum(*value, true, dereferenced(identifier(g, *element_name)));
    const Unit name = access_unit(g, plan.stores[s], counters);
    body.push_back(s == 0 && plan.spoiler == Spoiler::plus
                       ? added_to(g, name, *value)
                       : as_statement(g, assigned(name, *value)));
  }
  if (sums) {
    const Unit total = identifier(g, *own);
    const std::optional<Access>& term = plan.terms[0][0];
    const Unit next = term ? read_unit(g, *term, counters, nullptr) : small_denotation(g, element);
    const Unit more =
        element->is(Kind::real) ? sum_of_thirds(total, next) : sum(dereferenced(total), true, next);
    body.insert(body.begin() + g.dice.between(0, static_cast<int>(body.size())),
                as_statement(g, assigned(total, more)));
  }
  if (plan.spoiler == Spoiler::call) body.push_back(show(g, identifier(g, counters.back())));

  Unit nest = series(body);
  for (int n = plan.loops; n-- > 0;) nest = loop(g, counters[n], ranges[n], nest);
  phrases.push_back(nest);
  return phrases;
}

// The row under another name, or a part of it: the same row, its value, a trim of it moved by one,
// or, if it is a table and a `part` is wanted, a column or a row.
Attempt other_name(Generator& g, const Reach& base, bool part) {
  const Unit whole = identifier(g, base.symbol);
  const bool as_value = !base.is_name() || g.dice.one_in(3);
  const Unit source = base.is_name() && as_value ? dereferenced(whole) : whole;
  const auto of_mode = [&](Mode row) { return as_value ? row : g.modes.name(row); };
  std::vector<Bounds> bounds = base.row->bounds;
  const Mode element = base.row->inner;
  if (part) {
    const bool column = !g.dice.one_in(3);
    return identity_declaration(
        g, sliced(g, source, of_mode(g.modes.row(element, bounds[column ? 0 : 1])), !column));
  }
  if (g.dice.one_in(2)) return identity_declaration(g, source);
  Bounds& shorter = bounds[g.dice.between(0, static_cast<int>(bounds.size()) - 1)];
  // A display of a table with one row is read as the rowing of one row.
  if (shorter.extent() < 3) return {};
  const int lower = g.dice.one_in(2) ? shorter.lower : 1;
  shorter = {lower, lower + shorter.extent() - 2};
  return identity_declaration(g, sliced(g, source, of_mode(g.modes.table(element, bounds))));
}

Attempt alias_declaration(Generator& g, const std::vector<Reach>& reaches, bool part) {
  if (reaches.empty()) return {};
  const Reach base = g.dice.pick(reaches);
  const Attempt alias = other_name(g, base, part);
  if (alias) g.row_roots[g.symbols.back().number] = root(g, base);
  return alias;
}

// Procedures in scope that take a name of a row and a row of its mode or its name, and yield
// nothing.
std::vector<Symbol> copying_routines(Generator& g) {
  std::vector<Symbol> found;
  for (const Symbol& symbol : g.visible(Role::identifier)) {
    const Mode mode = symbol.mode;
    if (!mode->is(Kind::procedure) || !mode->inner->is(Kind::none) || mode->parts.size() != 2)
      continue;
    const Mode row = row_of(mode->parts[1]);
    if (row->is(Kind::row) && !row->flexible && is_copied(row->inner) &&
        mode->parts[0] == g.modes.name(row))
      found.push_back(symbol);
  }
  return found;
}

// Whether the reach is a name of a row that holds one of the mode as a trim.
bool holds(const Reach& reach, Mode row) {
  if (!reach.is_name() || reach.row->inner != row->inner ||
      reach.dimensions() != row->bounds.size())
    return false;
  for (std::size_t k = 0; k < row->bounds.size(); ++k)
    if (reach.row->bounds[k].extent() < row->bounds[k].extent()) return false;
  return true;
}

// A name of a row of the mode: the reach itself, or a trim of it.
Unit argument(Generator& g, const Reach& reach, Mode row) {
  if (reach.row == row && !g.dice.one_in(3)) return identifier(g, reach.symbol);
  return sliced(g, identifier(g, reach.symbol), g.modes.name(row), false);
}

// The routine, given one row twice, or two that overlap, or two rows. It may be called through a
// procedure value, whose C function keeps its rows' descriptors in copies of its own.
Units routine_calls(Generator& g, const Symbol& routine, const Unit& procedure,
                    const std::vector<Reach>& reaches) {
  const Mode row = row_of(routine.mode->parts[1]);
  std::vector<Reach> fitting;
  for (const Reach& reach : reaches)
    if (holds(reach, row)) fitting.push_back(reach);
  if (fitting.empty()) return {};
  Units calls;
  for (int n = g.dice.between(1, 2); n > 0; --n) {
    const Reach first = g.dice.pick(fitting);
    const Unit other = argument(g, g.dice.one_in(3) ? g.dice.pick(fitting) : first, row);
    calls.push_back(call(g, procedure,
                         {argument(g, first, row),
                          routine.mode->parts[1]->is(Kind::name) ? other : dereferenced(other)}));
  }
  return calls;
}

// A routine whose body is a nest that copies between its parameters.
Unit copying_routine(Generator& g, Mode row) {
  const Mode source = g.dice.one_in(5) ? row : g.modes.name(row);
  const Mode mode = g.modes.procedure({g.modes.name(row), source}, g.modes.none());
  return identity_declaration(g, routine_with(g, mode, [&](const std::vector<Symbol>& parameters) {
                                // It is mostly given one row twice.
                                g.row_roots[parameters[1].number] = parameters[0].number;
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
  // The C compiler's copies of a loop that do several turns at once need rows long enough.
  const int extent = g.dice.one_in(4) ? g.dice.between(3, 8) : g.dice.between(12, 32);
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
    // A routine may be given two trims of it that overlap.
    const Mode longer = g.modes.row(element, any_bounds(g, extent + g.dice.between(1, 2)));
    phrases.push_back(variable_declaration(g, filled_display(g, longer)));
  }
  if (bounds.size() == 1 && g.dice.one_in(2)) {
    // Its columns have the bounds of the rows.
    const Mode table = g.modes.table(
        element,
        {bounds[0], any_bounds(g, g.dice.between(2, std::min(3, largest_elements / extent)))});
    phrases.push_back(variable_declaration(g, filled_display(g, table)));
  }
  if (!g.dice.one_in(4)) phrases.push_back(copying_routine(g, row));
  return phrases;
}

Units copying_phrases(Generator& g) {
  g.depth = -1;
  // Either a routine is called, or a nest is written here for a row that it writes.
  const std::vector<Symbol> routines = copying_routines(g);
  const std::optional<Symbol> routine =
      !routines.empty() && g.dice.one_in(2) ? std::optional(g.dice.pick(routines)) : std::nullopt;
  std::vector<Reach> written;
  std::ranges::copy_if(rows_in_scope(g), std::back_inserter(written), &Reach::is_name);
  if (written.empty()) return {};
  const Mode row = routine ? row_of(routine->mode->parts[1]) : g.dice.pick(written).row;
  const Mode element = row->inner;
  const std::size_t dimensions = row->bounds.size();

  Units phrases;
  for (int n = g.dice.between(0, 2); n > 0; --n) {
    const std::vector<Reach> now = rows_in_scope(g);
    // The columns and rows of a table reach as far as rows of one dimension.
    const bool part = dimensions == 1 && g.dice.one_in(2);
    if (const Attempt alias =
            alias_declaration(g, of_shape(now, element, part ? 2 : dimensions), part))
      phrases.push_back(*alias);
  }
  std::optional<Unit> procedure;
  if (routine) {
    procedure = identifier(g, *routine);
    if (g.dice.one_in(2)) {
      phrases.push_back(variable_declaration(g, *procedure));
      procedure = dereferenced(identifier(g, g.symbols.back()));
    }
  }
  const std::vector<Reach> reaches = of_shape(rows_in_scope(g), element, dimensions);
  const Units more =
      routine ? routine_calls(g, *routine, *procedure, reaches) : copying_nest(g, reaches);
  phrases.insert(phrases.end(), more.begin(), more.end());
  return phrases;
}

}  // namespace oracle
