/*
 * Generates random units by drawing weighted productions until one succeeds. any_unit lowers the
 * depth and the budget and calls attempt_unit, which picks from the table for values or for
 * statements, and the productions call any_unit again for their parts. Once either limit falls
 * below zero, only simple choices remain, so the recursion dies out. An empty Attempt means that a
 * production does not suit, not that generation has failed. Names go through Generator::use, which
 * keeps track of what each open routine takes from outside.
 */
#include "tests/fuzz/programs/generator.h"

#include <algorithm>

namespace oracle {
namespace {

// Below this depth not even a subscript or an argument is written, so that all units end.
constexpr int last_depth = -2;

// A weight counts relative to the sum of its table, and `make` may return an empty Attempt.
struct Production {
  int weight;
  Attempt (*make)(Generator&, Mode);
};

Attempt named_part(Generator& g, Mode mode) { return part_of_identifier(g, mode, false); }
Attempt constructed(Generator& g, Mode mode) { return construction(g, mode); }
Attempt cast_unit(Generator& g, Mode mode) { return cast(any_unit(g, mode)); }
Attempt shown_unit(Generator& g, Mode) { return show(g, any_unit(g, g.any_mode())); }

// A text that a loop grows, shown.
Attempt shown_grown_text(Generator& g, Mode) {
  // The mode asked for is ignored, as the outcome is a statement. grown_text gives up when no
  // depth is left.
  const Attempt grown = grown_text(g, g.modes.flexible_text());
  if (!grown) return {};
  return show(g, *grown);
}

// Two statements elaborated collaterally. Neither has a value that matters, so that of the first
// stands for both.
Attempt side_by_side(Generator& g, Mode mode) {
  const Units both{statement(g), statement(g)};
  return needing(Context::strong, {mode, "(" + listed(both) + ")", Level::primary,
                                   [=](Machine& m) { return collaterally(m, both)[0]; }});
}

Attempt voided(Generator& g, const Attempt& unit) {
  if (!unit) return {};
  return unit->coerced(g.modes.none(), Context::strong,
                       [](Machine&, const Value&) { return Value{}; });
}

// The production makes a name of `mode`, which is then dereferenced to give the value assigned.
template <Attempt (*assigning)(Generator&, Mode)>
Attempt for_its_value(Generator& g, Mode mode) {
  const Attempt name = assigning(g, g.modes.name(mode));
  return name ? dereferenced(*name) : name;
}

template <Attempt (*assigning)(Generator&, Mode)>
Attempt for_its_effect(Generator& g, Mode) {
  const std::vector<Symbol> symbols = g.visible(Role::identifier);
  // Otherwise a visible identifier supplies the mode, which favours assigning to existing
  // variables. If that is not the mode of a name, the production may fail and another is drawn.
  if (symbols.empty() || g.dice.one_in(3))
    return voided(g, assigning(g, g.modes.name(g.any_mode())));
  return voided(g, assigning(g, g.favourite(symbols).mode));
}

// A procedure that the call yields would be called in its turn. A name of a name that it yields
// would be dereferenced down to a name before it is voided, and the translator warns that the
// result of that dereferencing is voided.
Attempt voided_call(Generator& g, Mode) {
  for (const Symbol& symbol : g.dice.shuffled(g.visible(Role::identifier))) {
    if (!symbol.mode->is(Kind::procedure)) continue;
    Mode result = symbol.mode->inner;
    int names = 0;
    // Strips the names off the result: REF REF INT counts 2 and is passed over, REF INT counts 1
    // and is allowed.
    for (; result->is(Kind::name); ++names) result = result->inner;
    if (names <= 1 && !result->is_implicit_call()) return voided(g, call(g, identifier(g, symbol)));
  }
  return {};
}

// clang-format off
constexpr Production values[] = {
    {12, named_part},
    { 4, part_of_unit},
    { 5, constructed},
    { 1, cast_unit},
    {14, formula},
    { 5, conversion},
    { 2, widening},
    {20, comparison},
    { 6, short_circuit},
    { 3, identity_relation},
    { 6, declared_formula},
    { 1, bound_enquiry},
    { 2, filled_row},
    { 3, grown_text},
    { 2, assignation},
    { 2, assigning_formula},
    { 2, for_its_value<assignation>},
    { 2, for_its_value<assigning_formula>},
    { 3, closed_clause},
    { 3, conditional_clause},
    { 1, case_clause},
    { 2, conformity_clause},
    { 1, link_test},
    { 1, labelled_clause},
    { 2, conditional_jump},
};

constexpr Production simple_statements[] = {
    { 6, for_its_effect<assignation>},
    { 4, for_its_effect<assigning_formula>},
    { 3, shown_unit},
    { 3, shown_grown_text},
    { 3, voided_call},
    { 1, named_part},
    { 1, declared_formula},
    { 4, conditional_jump},
};

constexpr Production compound_statements[] = {
    { 2, closed_clause},
    { 3, conditional_clause},
    { 1, case_clause},
    { 2, conformity_clause},
    { 2, link_test},
    { 2, labelled_clause},
    { 3, counted_loop},
    { 3, forall_loop},
    { 1, empty_forall},
    { 1, backward_jump},
    { 1, changed_while_read},
    { 1, side_by_side},
};
// clang-format on

Attempt attempt_unit(Generator& g, Mode mode) {
  const bool is_simple = g.depth < 0 || g.budget < 0;
  if (!mode->is(Kind::none)) {
    if (!is_simple) return g.dice.pick_by_weight(values).make(g, mode);
    // Below the last depth just construction() is left, since a part of an identifier may need a
    // subscript or an argument.
    return g.depth < last_depth || g.dice.one_in(4) ? construction(g, mode) : named_part(g, mode);
  }
  if (g.depth < last_depth) return construction(g, mode);
  if (is_simple || g.dice.one_in(2)) return g.dice.pick_by_weight(simple_statements).make(g, mode);
  return g.dice.pick_by_weight(compound_statements).make(g, mode);
}

}  // namespace

Symbol Generator::new_symbol(Role role, Mode mode) {
  // All roles share one counter, so numbers identify symbols across roles and a higher number
  // means a later one.
  const int number = ++symbol_count;
  const char* const prefix = role == Role::operator_ ? "OP" : role == Role::label ? "l" : "v";
  return {number, role, prefix + std::to_string(number), mode};
}

void Generator::use(const Symbol& symbol) {
  last_used = symbol.number;
  if (routines.empty() && symbol.number <= last_imported && symbol.mode->holds(Kind::name))
    suits_library = false;
  // A routine copies identities, unless they are rows, whose elements it would still share. A
  // routine that calls itself is not bound yet when it is made.
  const bool is_copied = symbol.role == Role::identifier && !symbol.mode->holds(Kind::row) &&
                         std::ranges::count(symbols, symbol.number, &Symbol::number) > 0;
  for (OpenRoutine& routine : routines) {
    // A symbol numbered from first_symbol on was made inside the routine, so it is not taken from
    // outside.
    if (symbol.number >= routine.first_symbol) continue;
    routine.outer_symbols.insert(symbol.number);
    if (is_copied) routine.copied.insert(symbol.number);
  }
}

std::vector<Symbol> Generator::visible(Role role) const {
  std::vector<Symbol> found;
  for (const Symbol& symbol : symbols)
    if (symbol.role == role) found.push_back(symbol);
  return found;
}

// `candidates` must not be empty, or the range given to between() would have no members. Of ten
// candidates, half the draws take one of the last three.
Symbol Generator::favourite(const std::vector<Symbol>& candidates) {
  const auto again = std::ranges::find(candidates, last_used, &Symbol::number);
  if (again != candidates.end() && dice.one_in(3)) return *again;
  const int last = static_cast<int>(candidates.size()) - 1;
  return candidates[dice.between(dice.one_in(2) ? std::max(last - 2, 0) : 0, last)];
}

Mode Generator::any_mode(const std::function<bool(Mode)>& test) {
  for (Mode mode : dice.shuffled(modes.palette()))
    if (test(mode)) return mode;
  return nullptr;
}

Unit any_unit(Generator& g, Mode mode) {
  const int outer_depth = g.depth;
  // With the budget spent the depth drops to -1 or lower, whatever it was, which makes
  // attempt_unit keep to simple choices.
  g.depth = --g.budget < 0 ? std::min(g.depth - 1, -1) : g.depth - 1;
  Attempt unit;
  while (!unit) unit = attempt_unit(g, mode);
  g.depth = outer_depth;
  return *unit;
}

Unit statement(Generator& g) { return any_unit(g, g.modes.none()); }

Unit identifier(Generator& g, const Symbol& symbol) {
  g.use(symbol);
  // Captures the number alone, so the value is looked up in the machine on each elaboration.
  return {symbol.mode, symbol.name, Level::primary,
          [number = symbol.number](Machine& m) { return m.lookup(number).value; }};
}

Unit any_destination(Generator& g, Mode referent) {
  const Mode mode = g.modes.name(referent);
  // Lowered for the part only, because any_unit lowers the depth itself.
  --g.depth;
  const Attempt part = g.dice.one_in(4) ? Attempt() : part_of_identifier(g, mode, true);
  ++g.depth;
  return part ? *part : any_unit(g, mode);
}

}  // namespace oracle
