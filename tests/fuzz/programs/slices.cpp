// Subscripts and trimmers, on rows and on their names.

#include "tests/fuzz/programs/generator.h"

namespace oracle {
namespace {

// What a slice does with one dimension.
struct Cut {
  Bounds taken;
  std::optional<int> new_lower;  // None for a subscript, which drops the dimension.
};

// Turns the cuts into cell places one dimension at a time, with the last dimension varying
// fastest. From bounds 1:2, 1:3, the cuts 2 and 2:3 take place 0 to 1, then to 1 * 3 + 1 = 4 and 1
// * 3 + 2 = 5. The list starts with one place, so cuts that are all subscripts leave just one cell
// and no bounds.
Row cut(const Row& row, const std::vector<Cut>& cuts) {
  Row part{{}, {}, row.taken};
  std::vector<int> places{0};
  for (std::size_t k = 0; k < cuts.size(); ++k) {
    const Bounds all = row.bounds[k];
    const Bounds taken = cuts[k].taken;
    const bool within = taken.lower >= all.lower && taken.upper <= all.upper;
    // Only a subscript outside the bounds raises SubscriptFault; a trimmer outside them fails the
    // requirement below. An empty trimmer such as 3:2 has extent 0 and passes.
    if (!within && !cuts[k].new_lower) throw SubscriptFault{{"subscript out of bounds"}};
    require(within && taken.extent() >= 0, "out of bounds");
    if (const std::optional<int> lower = cuts[k].new_lower)
      part.bounds.push_back({*lower, *lower + taken.extent() - 1});
    std::vector<int> finer;
    for (int place : places)
      for (int i = taken.lower; i <= taken.upper; ++i)
        finer.push_back(place * all.extent() + i - all.lower);
    places = finer;
  }
  for (int place : places) part.cells.push_back(row.cells[place]);
  return part;
}

const Row& row_in(Machine& m, const Value& row) {
  return row.row.bounds.empty() ? m.row_of(row.name) : row.row;
}

Value slice(Machine& m, const Value& row, const std::vector<Cut>& cuts) {
  const Row part = cut(row_in(m, row), cuts);
  // Slicing through a name gives a name again: the cell's own entry when no dimension is left,
  // else one made for the part. Without a name the result is an element or a row.
  if (row.name) return {.name = part.bounds.empty() ? part.cells[0] : m.name_of(part, *row.name)};
  return part.bounds.empty() ? m.element(part, part.cells[0]) : Value{.row = part};
}

// One position between the square brackets. The bounds that are written are among its units.
struct Position {
  std::string text;
  Units units;
  std::function<Cut(Bounds all, const Value* values)> cut;
};

int whole(const Value& value) { return static_cast<int>(value.whole); }

// A loop's counter plus or minus a constant, which lies within the bounds on some turns, and
// perhaps not on all of them: the loop may prove it once, before the loop, or must test each turn.
// Now and then the counter is taken from a constant, as in a flip, and falls as it rises; or an INT
// identity in scope, whose value the loop cannot change, is added to it or taken from it.
Unit counted_subscript(Generator& g, Bounds bounds) {
  std::vector<Symbol> counters = g.counters;
  counters.insert(counters.end(), g.stepped.begin(), g.stepped.end());
  const Symbol chosen = g.dice.pick(counters);
  const Unit counter =
      chosen.mode->is(Kind::name) ? dereferenced(identifier(g, chosen)) : identifier(g, chosen);
  constexpr int counted_from = 3;  // Counters start from at most this, and end at least at -2.
  if (g.dice.one_in(4))
    return int_sum(int_denotation(g, g.dice.between(bounds.lower - 1, bounds.upper + counted_from)),
                   false, counter);
  std::vector<Symbol> fixed;
  for (const Symbol& symbol : g.visible(Role::identifier))
    if (symbol.mode == g.modes.integer()) fixed.push_back(symbol);
  const Unit sum = fixed.empty() || !g.dice.one_in(4)
                       ? counter
                       : int_sum(counter, g.dice.one_in(2), identifier(g, g.dice.pick(fixed)));
  // For bounds 1:4 the offset runs from -2 to 5. With no identity added, a counter at 3 can thus
  // reach 1 and a counter at -1 can reach 4, while 3 + 5 = 8 falls outside.
  return int_offset(g, sum, g.dice.between(bounds.lower - counted_from, bounds.upper + 1));
}

// Nearly all flexible rows have an element 1.
Position subscript(Generator& g, Mode row, std::size_t dimension) {
  // The bounds assumed for a flexible row are 1:1, or 1:2 in one case of four, whose element 2 may
  // be missing at run time.
  const Bounds bounds =
      row->flexible ? Bounds{1, g.dice.one_in(4) ? 2 : 1} : row->bounds[dimension];
  const bool counted = !g.counters.empty() && g.dice.one_in(2);
  const Unit index =
      counted ? counted_subscript(g, bounds) : int_between(g, bounds.lower, bounds.upper);
  return {at(Level::unit, index), {index}, [](Bounds, const Value* values) {
            return Cut{{whole(values[0]), whole(values[0])}, {}};
          }};
}

Position trimmer(Generator& g, Mode from, Bounds all, Mode to, Bounds wanted) {
  const bool changes_form = from->form != to->form && to->form == Form::array;
  // An empty position keeps the lower bound, whereas a trimmer without AT counts from 1 again. So
  // it is used only where the bounds already suit `to`: equal ones, or a lower bound of 1 if `to`
  // is flexible.
  if (from->form == to->form && (to->flexible ? all.lower == 1 : all == wanted) && g.dice.one_in(3))
    return {"", {}, [](Bounds all, const Value*) { return Cut{all, all.lower}; }};

  // Just one element is counted on while the bounds are chosen. The lambda below has an `all` of
  // its own, the bounds met at run time, so a bound left out follows the row as it then is.
  if (from->flexible) all.upper = 1;
  // The negated draw is the least extent: 1 in seven cases of eight, and 0 in the other, which
  // allows an empty slice.
  const int extent =
      to->flexible ? g.dice.between(!g.dice.one_in(8), all.extent()) : wanted.extent();
  const int lower = all.lower + g.dice.between(0, all.extent() - extent);
  const int upper = lower + extent - 1;
  const bool has_lower = lower != all.lower || g.dice.one_in(2);
  const bool has_upper = upper != all.upper || !has_lower || g.dice.one_in(2);
  const Units units{int_between(g, lower, lower), int_between(g, upper, upper)};

  Position position{
      (has_lower ? at(Level{1}, units[0]) : "") + " : " + (has_upper ? at(Level{1}, units[1]) : ""),
      {},
      [=](Bounds all, const Value* values) {
        // `has_lower` doubles as an index: the upper value comes second after a written lower
        // bound, and first without one. The units pushed below must keep that order.
        return Cut{{has_lower ? whole(values[0]) : all.lower,
                    has_upper ? whole(values[has_lower]) : all.upper},
                   wanted.lower};
      }};
  if (has_lower) position.units.push_back(units[0]);
  if (has_upper) position.units.push_back(units[1]);
  if (changes_form || wanted.lower != 1) position.text += " AT " + std::to_string(wanted.lower);
  return position;
}

// Puts the row and the units of all positions in one list for collateral evaluation, then hands
// each position its own stretch of the values. A position must list exactly the units that its cut
// reads, or those after it would read the wrong values.
Unit slice_unit(const Unit& row, Mode mode, const std::vector<Position>& positions) {
  Units units{row};
  std::vector<std::string> texts;
  for (const Position& position : positions) {
    texts.push_back(position.text);
    units.insert(units.end(), position.units.begin(), position.units.end());
  }
  const std::string text = at(Level::primary, primary(row)) + "[" + join(texts, ", ") + "]";
  const Unit result(mode, text, Level::primary, [=](Machine& m) {
    const Values values = collaterally(m, units);
    const Value* next = values.data() + 1;
    std::vector<Cut> cuts;
    for (const Position& position : positions) {
      // Before the push, cuts.size() is the number of the dimension at hand. The bounds are looked
      // up only after the units have been evaluated.
      cuts.push_back(position.cut(row_in(m, values[0]).bounds[cuts.size()], next));
      next += position.units.size();
    }
    return slice(m, values[0], cuts);
  });
  // destination() casts whatever needs more than a soft context, so the slice of a name can be
  // assigned to without a cast.
  return needing(row.mode->is(Kind::name) ? Context::soft : Context::weak, result);
}

Mode row_mode(Mode mode) { return mode->is(Kind::name) ? mode->inner : mode; }

// The dimensions of `from` that can become those of `to`, if there are any.
std::optional<std::vector<bool>> kept_dimensions(Mode from, Mode to, bool from_the_last) {
  // Gives each wanted dimension the first one that is large enough, going from the front or from
  // the back. With extents 3, 5, 4 and a wanted 4, the front gives the second and the back the
  // third. Either direction finds a match whenever one exists, so both succeed or fail together.
  const int count = static_cast<int>(from->bounds.size());
  const int wanted = static_cast<int>(to->bounds.size());
  std::vector<bool> kept(count);
  int found = 0;
  for (int n = 0; n < count && found < wanted; ++n) {
    const int k = from_the_last ? count - 1 - n : n;
    const Bounds next = to->bounds[from_the_last ? wanted - 1 - found : found];
    if (to->flexible || next.extent() <= from->bounds[k].extent()) kept[k] = ++found;
  }
  return found == wanted ? std::optional(kept) : std::nullopt;
}

}  // namespace

Unit subscripted(Generator& g, const Unit& row) {
  const Mode mode = row_mode(row.mode);
  std::vector<Position> positions;
  for (std::size_t k = 0; k < mode->bounds.size(); ++k) positions.push_back(subscript(g, mode, k));
  return slice_unit(row, mode == row.mode ? mode->inner : g.modes.name(mode->inner), positions);
}

Unit counted_element(Generator& g, const Unit& row) {
  const Mode mode = row_mode(row.mode);
  Units subscripts;
  for (std::size_t k = 0; k < mode->bounds.size(); ++k) {
    const Bounds bounds = mode->flexible ? Bounds{1, 1} : mode->bounds[k];
    subscripts.push_back(k == 0 || g.dice.one_in(2)
                             ? counted_subscript(g, bounds)
                             : int_denotation(g, g.dice.between(bounds.lower, bounds.upper)));
  }
  return indexed(g, row, subscripts);
}

Unit indexed(Generator& g, const Unit& row, const Units& subscripts) {
  const Mode mode = row_mode(row.mode);
  std::vector<Position> positions;
  for (const Unit& index : subscripts)
    positions.push_back({at(Level::unit, index), {index}, [](Bounds, const Value* values) {
                           return Cut{{whole(values[0]), whole(values[0])}, {}};
                         }});
  return slice_unit(row, mode == row.mode ? mode->inner : g.modes.name(mode->inner), positions);
}

bool can_slice(Mode from, Mode to) {
  if (from->is(Kind::name) && to->is(Kind::name))
    return !from->inner->flexible && !to->inner->flexible && from->inner->is(Kind::row) &&
           can_slice(from->inner, to->inner);
  return from->is(Kind::row) && to->is(Kind::row) && from->inner == to->inner &&
         to->form != Form::istruct && to->form <= from->form && kept_dimensions(from, to, false);
}

Unit sliced(Generator& g, const Unit& row, Mode mode) {
  return sliced(g, row, mode, g.dice.one_in(2));
}

Unit sliced(Generator& g, const Unit& row, Mode mode, bool from_the_last) {
  const Mode from = row_mode(row.mode);
  const Mode to = row_mode(mode);
  // Dereferenced without a test, so can_slice() must hold for these modes. It tries only from the
  // front, but its answer is good for the back too.
  const std::vector<bool> kept = *kept_dimensions(from, to, from_the_last);
  std::vector<Position> positions;
  // Moves on only at a kept dimension. Exactly as many are kept as `to` has, so it cannot run past
  // the end.
  auto wanted = to->bounds.begin();
  for (std::size_t k = 0; k < kept.size(); ++k)
    positions.push_back(kept[k] ? trimmer(g, from, from->bounds[k], to, *wanted++)
                                : subscript(g, from, k));
  return slice_unit(row, mode, positions);
}

// `place` counts from 0: in bounds 2:4, place 1 is index 3. The first dimension is dropped and the
// others keep their bounds, so a row of one dimension gives an element. The row must have at least
// one dimension.
Value cross_section(Machine& m, const Value& row, int place) {
  std::vector<Cut> cuts;
  for (Bounds bounds : row_in(m, row).bounds) cuts.push_back({bounds, bounds.lower});
  const int index = cuts[0].taken.lower + place;
  cuts[0] = {{index, index}, {}};
  return slice(m, row, cuts);
}

}  // namespace oracle
