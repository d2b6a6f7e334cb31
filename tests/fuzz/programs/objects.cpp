// Making a value of any mode from nothing, and the names that values are kept under.

#include <algorithm>

#include "tests/fuzz/programs/generator.h"

namespace oracle {
namespace {

Unit structure_display(Generator& g, Mode mode) {
  Units fields;
  for (Mode field : mode->parts) fields.push_back(any_unit(g, field));
  return needing(Context::strong,
                 {mode, "(" + listed(fields) + ")", Level::primary,
                  [=](Machine& m) { return Value{.parts = collaterally(m, fields)}; }});
}

// A value of a smaller union already carries its member, so it passes through unchanged; a value
// of a plain member is wrapped and tagged with its mode. If no smaller union exists the pointer is
// null, and a member is picked.
Unit united(Generator& g, Mode mode) {
  const Mode smaller = g.any_mode([&](Mode m) { return is_part_of_union(m, mode); });
  const Mode member = smaller && g.dice.one_in(2) ? smaller : g.dice.pick(mode->parts);
  return coercend(any_unit(g, member))
      .coerced(mode, Context::strong, [=](Machine&, const Value& x) {
        return member == smaller ? x : Value{.parts = {x}, .member = member};
      });
}

// The new cell is assigned to at once, so the name yielded refers to a value. A HEAP cell is
// generated at depth 0 and a LOC one at the depth where the machine then is.
Unit generated(Generator& g, Mode mode) {
  const Mode referent = mode->inner;
  const bool is_local = g.dice.one_in(8) && !g.names_on_heap();
  const Unit generator(
      mode, (is_local ? "LOC " : "HEAP ") + actual(referent), Level::secondary,
      [=](Machine& m) { return Value{.name = m.generate(referent, is_local ? m.depth() : 0)}; });
  return assigned(generator, any_unit(g, referent));
}

// A name for the link may need a new structure with a link of its own, so NIL is forced once the
// depth falls below -1.
Unit link(Generator& g, Mode mode) {
  if (g.depth < -1 || g.dice.one_in(3)) return needing(Context::strong, constant(mode, "NIL", {}));
  Unit name = any_unit(g, g.modes.name(mode->inner));
  name.mode = mode;
  return name;
}

}  // namespace

// Yields the name, not the value stored. The operands are copied into the action, which may run
// after the arguments are gone.
Unit assigned(const Unit& name, const Unit& source) {
  const std::string text = at(Level{1}, destination(name)) + " := " + at(Level::unit, source);
  return {name.mode, text, Level::unit, [operands = Units{name, source}](Machine& m) {
            const Values values = collaterally(m, operands);
            m.assign(values[0].name, values[1], operands[1].mode);
            return values[0];
          }};
}

Unit construction(Generator& g, Mode mode) {
  switch (mode->kind) {
    case Kind::none: return needing(Context::strong, constant(mode, "SKIP", {}));
    case Kind::row: return row_display(g, mode);
    case Kind::structure: return structure_display(g, mode);
    case Kind::united: return united(g, mode);
    case Kind::name: return mode->may_be_nil ? link(g, mode) : generated(g, mode);
    case Kind::procedure: return routine_text(g, mode);
    default: return scalar_denotation(g, mode);
  }
}

// Gives up unless the mode is a name that cannot be NIL, as the result is the destination itself.
Attempt assignation(Generator& g, Mode mode) {
  if (!mode->is(Kind::name) || mode->may_be_nil) return {};
  const Unit name = any_destination(g, mode->inner);
  return assigned(name, any_unit(g, mode->inner));
}

// Where the link is not NIL, it is known by an identifier that may be followed.
Attempt link_test(Generator& g, Mode mode) {
  const Mode link = g.any_mode([](Mode m) { return m->may_be_nil; });
  if (!link) return {};
  const Scope scope(g);
  const Unit declared = identity_declaration(g, any_unit(g, link));
  const Unit name = identifier(g, g.symbols.back());
  const Unit test(g.modes.boolean(), name.text + " ISNT NIL", Level::unit,
                  [=](Machine& m) { return Value{name(m).name != nullptr}; });
  // Built while the symbol may still be NIL. Only afterwards does the symbol get the mode of a
  // name that is not NIL, for the branch taken when the test holds. The order matters, as does the
  // link still being the last symbol once this branch is built.
  const Unit otherwise = branch(g, mode);
  g.symbols.back().mode = g.modes.name(link->inner);
  return conditional(g, sequence({declared, test}), branch(g, mode), otherwise);
}

}  // namespace oracle
