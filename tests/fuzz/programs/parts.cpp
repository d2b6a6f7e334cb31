// Units that get a value of the wanted mode out of something larger, by a chain of dereferencings,
// selections, slices and calls.

#include <map>

#include "tests/fuzz/programs/generator.h"

namespace oracle {
namespace {

// Builds a unit of a goal mode by walking there from a larger unit, where a step pairs the mode it
// gives with the function that builds the next unit. A Route works out which modes lead to its
// goal and remembers the answers. The two part_of functions ask starts_at before they hand a
// starting unit to follow, which picks among the steps at random. Units spelled out here join
// program text to an action run on a Machine, and the two must agree.
struct Step {
  Mode result;
  std::function<Unit(const Unit&)> take;
};

Unit selection(const Unit& structure, Mode result, std::size_t field) {
  const bool of_name = structure.mode->is(Kind::name);
  const std::string text = field_name(of_name ? structure.mode->inner : structure.mode, field) +
                           " OF " + at(Level::secondary, primary(structure));
  return needing(of_name ? Context::soft : Context::weak,
                 {result, text, Level::secondary, [=](Machine& m) {
                    const Value whole = structure(m);
                    // Selecting from a name fetches nothing: it gives the name of the field, so a
                    // later step can still dereference it.
                    return of_name ? Value{.name = whole.name->fields[field]} : whole.parts[field];
                  }});
}

// Whether one row is a value of the other mode as it stands, or after a change of form. A name of a
// row may change its form too, but a name of such a name may not.
bool can_convert(Mode from, Mode to) {
  if (from->is(Kind::name) && to->is(Kind::name))
    return from->inner->is(Kind::row) && to->inner->form != Form::istruct &&
           !from->inner->flexible && !to->inner->flexible && can_convert(from->inner, to->inner);
  // The form may stay or go down in the order of Form, not up. A flexible row asks only for a
  // first lower bound of 1, so [1:3] will do and [0:2] will not; otherwise all bounds must match.
  return from->is(Kind::row) && to->is(Kind::row) && from->inner == to->inner &&
         to->form <= from->form && from->bounds.size() == to->bounds.size() &&
         (to->flexible ? from->bounds[0].lower == 1 : from->bounds == to->bounds);
}

Unit converted(const Unit& row, Mode to) {
  const Monadic same = [](Machine&, const Value& value) { return value; };
  if (to->is(Kind::row) && row.mode->form == to->form) return row.coerced(to, Context::soft, same);
  return coercend(row).coerced(to, Context::strong, same);
}

class Route {
 public:
  // The flag matters only for a goal that is a name: unless it is set, names of elements of
  // flexible rows are not offered.
  Route(Generator& g, Mode goal, bool may_be_transient)
      : g_(g), goal_(goal), may_be_transient_(may_be_transient || !goal->is(Kind::name)) {}

  bool starts_at(Mode mode) {
    // The goal itself needs no step. Answers depend on the goal and the flag, so they are kept per
    // Route.
    if (!known_.contains(mode)) known_[mode] = mode == goal_ || !steps_from(mode).empty();
    return known_[mode];
  }

  // The mode of the unit must have passed starts_at, or there may be no step to pick. From a name
  // of a structure with an integer field to an integer, it may dereference and then select, or
  // select and then dereference.
  Unit follow(Unit unit) {
    while (unit.mode != goal_) unit = g_.dice.pick(steps_from(unit.mode)).take(unit);
    if (g_.depth >= 0 && can_slice(goal_, goal_) && g_.dice.one_in(4)) return slice(unit);
    return unit;
  }

 private:
  Unit slice(const Unit& row) const { return sliced(g_, row, goal_); }

  // Only those from which the goal can be reached.
  std::vector<Step> steps_from(Mode mode) {
    // A name that may be nil is a dead end, as neither it nor its parts are followed. It can still
    // be the goal, which starts_at tests first.
    if (mode->may_be_nil) return {};
    std::vector<Step> steps = steps_into(mode);
    if (mode->is(Kind::name)) steps.push_back({mode->inner, dereferenced});
    // This step and others hold the Route by pointer, so they must be used while it lives; follow
    // applies them at once.
    if (mode->is(Kind::procedure))
      steps.push_back({mode->inner, [this](const Unit& unit) { return call(g_, unit); }});
    if (can_slice(mode, goal_))
      steps.push_back({goal_, [this](const Unit& unit) { return slice(unit); }});
    if (mode != goal_ && can_convert(mode, goal_))
      steps.push_back({goal_, [this](const Unit& unit) { return converted(unit, goal_); }});
    // This calls back into starts_at, so the search goes on depth first until each remaining step
    // is known to lead to the goal.
    std::erase_if(steps, [this](const Step& step) { return !starts_at(step.result); });
    return steps;
  }

  // The parts of a name are names.
  std::vector<Step> steps_into(Mode mode) {
    const bool is_name = mode->is(Kind::name);
    const Mode whole = is_name ? mode->inner : mode;
    const auto like = [&](Mode part) { return is_name ? g_.modes.name(part) : part; };
    if (whole->is(Kind::row) && (!is_name || !whole->flexible || may_be_transient_))
      return {{like(whole->inner), [this](const Unit& unit) { return subscripted(g_, unit); }}};
    std::vector<Step> steps;
    // For a mode that is neither row nor structure the loop makes no turn. A name of a flexible
    // row that was turned away above also ends here, leaving dereferencing as the way to its
    // elements.
    for (std::size_t k = 0; whole->is(Kind::structure) && k < whole->parts.size(); ++k) {
      const Mode field = like(whole->parts[k]);
      steps.push_back({field, [=](const Unit& unit) { return selection(unit, field, k); }});
    }
    return steps;
  }

  Generator& g_;
  Mode goal_;
  bool may_be_transient_;
  std::map<Mode, bool> known_;
};

// An argument that prints a mark before it yields, so that the order of the arguments shows.
Unit marked(Generator& g, Mode mode) {
  if (mode == g.modes.integer() && g.dice.one_in(2)) {
    g.note_call();
    // Makes the prelude declare the mark procedure, which the text below calls.
    g.uses_marks = true;
    const int mark = g.dice.between(1, 9);
    return {mode, mark_procedure + ("(" + std::to_string(mark) + ")"), Level::primary,
            [=](Machine& m) {
              // Matches what the declared procedure does: with mark 7 it prints 7, then yields 7.
              m.print(described(m, {mark}, mode));
              return Value{mark};
            }};
  }
  if (!g.dice.one_in(3)) return after_mark(g, any_unit(g, mode));
  // A choice clause, whose enquiry leaves the mark.
  const Unit enquiry = after_mark(g, operand(any_unit(g, g.modes.boolean())));
  return conditional(g, enquiry, any_unit(g, mode), any_unit(g, mode));
}

}  // namespace

Unit after_mark(Generator& g, const Unit& unit) {
  const Unit mark = show(g, int_denotation(g, g.dice.between(1, 9)));
  return enclosed(series({mark, unit}));
}

Attempt part_of_identifier(Generator& g, Mode mode, bool may_be_transient) {
  Route route(g, mode, may_be_transient);
  std::vector<Symbol> starts = g.visible(Role::identifier);
  std::erase_if(starts, [&](const Symbol& symbol) { return !route.starts_at(symbol.mode); });
  if (starts.empty()) return {};
  return route.follow(identifier(g, g.favourite(starts)));
}

Attempt part_of_unit(Generator& g, Mode mode) {
  Route route(g, mode, false);
  const Mode any = g.any_mode();
  const Mode whole = g.dice.one_in(3) ? g.modes.name(any) : any;
  // A unit already of the wanted mode would need no step and so be no part of anything.
  if (whole == mode || !route.starts_at(whole)) return {};
  return route.follow(any_unit(g, whole));
}

Unit call(Generator& g, const Unit& procedure, Units arguments) {
  g.note_call();
  const Mode mode = procedure.mode;
  if (mode->is_implicit_call())
    return coercend(procedure).coerced(mode->inner, Context::soft,
                                       [](Machine& m, const Value& p) { return m.call(p, {}); });

  // Arguments passed in stand for the first parameters, and the rest are made here: with one given
  // out of three, parameters 1 and 2, counted from 0, are filled.
  while (arguments.size() < mode->parts.size()) {
    const Mode parameter = mode->parts[arguments.size()];
    arguments.push_back(g.dice.one_in(4) ? marked(g, parameter) : any_unit(g, parameter));
  }
  const std::string text = at(Level::primary, operand(procedure)) + "(" + listed(arguments) + ")";
  // The arguments are elaborated last first, and beside the procedure.
  const Action in_turn = [arguments](Machine& m) {
    Values values(arguments.size());
    // Three arguments run as 2, 1, 0, yet each value lands at its own index, so the call gets them
    // in parameter order. With none, nothing runs.
    for (std::size_t k = arguments.size(); k-- > 0;) values[k] = arguments[k](m);
    return Value{.parts = values};
  };
  return {mode->inner, text, Level::primary, [=](Machine& m) {
            const Values both = m.collaterally({procedure, in_turn});
            return m.call(both[0], both[1].parts);
          }};
}

Unit dereferenced(const Unit& name) {
  // The fetch happens when the unit runs, so it sees what the name holds then, not when the unit
  // was built.
  return coercend(name).coerced(name.mode->inner, Context::weak,
                                [](Machine& m, const Value& x) { return m.fetch(x.name); });
}

}  // namespace oracle
