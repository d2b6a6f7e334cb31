// The making of rows: displays, string denotations, rowing, and variables filled by a loop.

#include <span>
#include <string_view>

#include "tests/fuzz/programs/generator.h"

namespace oracle {
namespace {

// Some of these mean something to C, or to the translator's own bracketing of it.
constexpr std::string_view characters = "abcxyzAZ019(),;\\?%*\"";

// The elements of the whole display are added to `elements`.
std::string display_text(Generator& g, Mode element, std::span<const Bounds> bounds,
                         Units& elements) {
  // The order of the units is the order of their text, row by row. Bounds 1:2 and 1:3 give six
  // units a to f and the text ((a, b, c), (d, e, f)), and the action of the display hands their
  // values to make_row in that order.
  if (bounds.empty()) return at(Level::unit, elements.emplace_back(any_unit(g, element)));
  std::vector<std::string> texts;
  // Only the extent counts here. A lower bound other than 1 does not show in the text, and
  // with_own_bounds must add it.
  for (int n = bounds[0].extent(); n > 0; --n)
    texts.push_back(display_text(g, element, bounds.subspan(1), elements));
  return "(" + join(texts, ", ") + ")";
}

Unit vacuum(Mode mode) {
  return needing(Context::strong, {mode, "()", Level::primary,
                                   [=](Machine& m) { return m.make_row(mode->bounds, {}); }});
}

// A single element that is coerced to a row gets the bounds 1:1.
Unit rowed(Generator& g, Mode mode) {
  return coercend(any_unit(g, mode->inner))
      .coerced(mode, Context::strong, [](Machine& m, const Value& element) {
        return m.make_row({{1, 1}}, {element});
      });
}

}  // namespace

// A display starts at 1 in every dimension, so lower bounds that differ are set by trimmers. If
// one has moved, all dimensions get one: 1:2 and 3:4 give [AT 1, AT 3]. The cast supplies the
// strong context that a display needs, which it would not have in front of a subscript. The action
// stays that of the row, which must therefore make its value with the moved bounds already.
Unit with_own_bounds(const Unit& row) {
  std::vector<std::string> trimmers;
  bool moved = false;
  for (Bounds bounds : row.mode->bounds) {
    trimmers.push_back("AT " + std::to_string(bounds.lower));
    moved |= bounds.lower != 1;
  }
  if (!moved) return row;
  return {row.mode, cast(row).text + "[" + join(trimmers, ", ") + "]", Level::primary, row};
}

// The count stays raised while everything that goes into the bound is made, the wrappings
// included. A return between the two steps would leave it too high for all that is made later.
Unit bound_between(Generator& g, int low, int high) {
  ++g.open_bounds;
  Unit bound = int_between(g, low, high);
  if (g.dice.one_in(4)) bound = after_mark(g, bound);
  if (g.depth > 0 && g.dice.one_in(8)) bound = left_for_own_label(g, bound);
  --g.open_bounds;
  return bound;
}

// Of one character, if the mode is CHAR.
Unit text_denotation(Generator& g, Mode mode) {
  // At least two characters for a row, because a denotation of just one is a CHAR.
  const int length = mode->is(Kind::character) ? 1 : g.dice.between(2, 5);
  std::string text;
  Values elements;
  for (int n = 0; n < length; ++n) {
    const char character = g.dice.pick(characters);
    // A quote is written twice within a denotation but is one element, so the text may be longer
    // than the row.
    text.append(character == '"' ? 2 : 1, character);
    elements.push_back({character});
  }
  text = '"' + text + '"';
  if (length == 1) return constant(mode, text, elements[0]);
  return needing(Context::strong, {mode, text, Level::primary, [=](Machine& m) {
                                     return m.make_row({{1, length}}, elements);
                                   }});
}

Unit row_display(Generator& g, Mode mode) {
  std::vector<Bounds> bounds = mode->bounds;
  // Only a flexible mode leaves the size open. Any other goes straight to the display, with
  // exactly the bounds of its mode.
  if (mode->flexible) {
    if (bounds.size() == 1 && g.dice.one_in(20)) return vacuum(mode);
    if (mode->is_text() && !g.dice.one_in(4)) return text_denotation(g, mode);
    // In this dialect a NIL that is rowed gives an empty row.
    if (bounds.size() == 1 && !mode->inner->may_be_nil && g.dice.one_in(5)) return rowed(g, mode);
    // From a lower bound of 1 this makes two or three elements. One unit in brackets would be a
    // closed clause and no display.
    for (Bounds& pair : bounds) pair.upper = g.dice.one_in(3) ? 3 : 2;
  }
  Units elements;
  const std::string text = display_text(g, mode->inner, bounds, elements);
  const Unit display(mode, text, Level::primary,
                     [=](Machine& m) { return m.make_row(bounds, collaterally(m, elements)); });
  return with_own_bounds(needing(Context::strong, display));
}

// A local row, whose size is known only when the program runs, outlives its range as a value.
Attempt filled_row(Generator& g, Mode mode) {
  // The loop has one index and the declarer one bound, so rows of several dimensions are left to
  // other makers.
  if (!mode->flexible || mode->bounds.size() > 1) return {};
  // The size is made before the scope is opened and the names exist, so it cannot use either of
  // them.
  const Unit size = bound_between(g, 1, 4);
  const Scope scope(g);
  const std::string row = g.new_symbol(Role::identifier, mode).name;
  // The index is entered among the symbols, so that the element may use it. The row is not entered
  // here, since it is only partly filled while the loop runs.
  const Symbol index = g.symbols.emplace_back(g.new_symbol(Role::identifier, g.modes.integer()));
  const Unit element = any_unit(g, mode->inner);

  const std::string text = (mode->form == Form::vector ? "VECTOR [" : "[") + at(Level{1}, size) +
                           "] " + actual(mode->inner) + " " + row + "; FOR " + index.name +
                           " TO UPB " + row + " DO " + row + "[" + index.name +
                           "] := " + at(Level::unit, element) + " OD; " + row;
  const Action fill = [=](Machine& m) {
    const int count = static_cast<int>(size(m).whole);
    // Taken before the loop enters a range of its own, so that the places are generated at the
    // depth of the row and not at that of a single pass.
    const int scope = m.depth();
    Values elements;
    for (int i = 1; i <= count; ++i)
      m.in_range([&](Machine&) {
        // A size of 3 binds the index to 1, 2 and 3 in turn, as the FOR in the text does, and each
        // pass works out the element anew.
        m.bind(index.number, {i});
        Cell* const place = m.generate(mode->inner, scope);
        m.assign(place, element(m), mode->inner);
        elements.push_back(m.fetch(place));
        return Value{};
      });
    return m.make_row({{1, count}}, elements);
  };
  Unit filled(mode, text, Level::series, [=](Machine& m) { return m.in_range(fill); });
  filled.has_own_names = true;
  return filled;
}

Attempt bound_enquiry(Generator& g, Mode mode) {
  const Mode row = g.any_mode([](Mode m) { return m->is(Kind::row); });
  // An empty attempt also results if there is no row mode to ask about.
  if (mode != g.modes.integer() || !row) return {};
  return bound_of(g, any_unit(g, row));
}

Unit bound_of(Generator& g, const Unit& subject) {
  const Mode mode = g.modes.integer();
  const Mode row = subject.mode;
  const bool upper = g.dice.one_in(2);
  // Dimensions count from 1. For the bounds 1:2 and 3:5, asking for the upper bound of dimension 2
  // gives 5.
  const auto bound = [=](const Value& value, std::int64_t dimension) {
    const Bounds bounds = value.row.bounds[dimension - 1];
    return Value{upper ? bounds.upper : bounds.lower};
  };
  // The monadic operator asks about the first dimension, however many there are.
  if (row->form != Form::array || g.dice.one_in(2))
    return monadic(mode, upper ? "UPB" : "LWB", subject,
                   [=](Machine&, const Value& x) { return bound(x, 1); });
  // The left operand is kept between 1 and the number of dimensions, so that the index into the
  // bounds is always in range.
  return dyadic(mode, int_between(g, 1, static_cast<int>(row->bounds.size())),
                upper ? "UPB" : "LWB", 8, subject,
                [=](Machine&, const Value& a, const Value& b) { return bound(b, a.whole); });
}

}  // namespace oracle
