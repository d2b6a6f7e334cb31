// Declarations of identities, variables, procedures and operators, and routine texts.

#include <algorithm>

#include "tests/fuzz/programs/generator.h"

namespace oracle {
namespace {

using Body = std::function<Unit(const std::vector<Symbol>& parameters)>;

Unit routine_with(Generator& g, Mode mode, const Body& make_body) {
  const Scope scope(g);
  g.routines.push_back({g.symbol_count + 1, {}});
  std::vector<Symbol> parameters;
  std::vector<std::string> texts;
  for (Mode parameter : mode->parts) {
    parameters.push_back(g.symbols.emplace_back(g.new_symbol(Role::identifier, parameter)));
    texts.push_back(formal(parameter) + " " + parameters.back().name);
  }
  const Unit body = make_body(parameters);
  const std::set<int>& used = g.routines.back().outer_symbols;
  const std::vector<int> outer_symbols(used.begin(), used.end());
  g.routines.pop_back();

  const auto run = [=](Machine& m, const Values& arguments) {
    for (std::size_t k = 0; k < parameters.size(); ++k) m.bind(parameters[k].number, arguments[k]);
    return body(m);
  };
  const std::string plan = texts.empty() ? "" : "(" + join(texts, ", ") + ") ";
  return {mode, plan + formal(mode->inner) + ": " + at(Level::unit, body), Level::unit,
          [=](Machine& m) { return m.close(run, outer_symbols); }};
}

// The symbol is bound first, for the sake of a routine that calls itself.
Unit binding(Generator& g, const Symbol& symbol, const std::string& head, const Unit& source) {
  g.symbols.push_back(symbol);
  return {g.modes.none(), head + " " + symbol.name + " = " + at(Level::unit, source), Level::unit,
          [=](Machine& m) {
            Binding& bound = m.bind(symbol.number, {});
            bound.value = source(m);
            require(!bound.value.name || !bound.value.name->transient, "a transient name is kept");
            return Value{};
          }};
}

Mode parameter_mode(Generator& g) {
  const Mode mode = g.any_mode();
  return g.dice.one_in(4) ? g.modes.name(mode) : mode;
}

// The first parameter counts down to a multiple of four.
Unit recursive_body(Generator& g, const Symbol& self, const Symbol& counter) {
  const Mode result = self.mode->inner;
  const Unit n = identifier(g, counter);
  const Unit is_last(g.modes.boolean(), n.text + " MOD 4 = 0", Level::unit,
                     [=](Machine& m) { return Value{n(m).whole % 4 == 0}; });
  const Unit fewer(n.mode, n.text + " - 1", Level::unit,
                   [=](Machine& m) { return checked(n.mode, n(m).whole - 1); });
  const Unit last = any_unit(g, result);

  const Scope scope(g);
  Units phrases = some_phrases(g, g.dice.between(0, 2));
  const Unit again = call(g, identifier(g, self), {fewer});
  phrases.push_back(result->is(Kind::none) ? again : identity_declaration(g, again));
  phrases.push_back(any_unit(g, result));
  return conditional(g, is_last, last, series(phrases));
}

Unit procedure_declaration(Generator& g) {
  const bool is_recursive = g.dice.one_in(4);
  std::vector<Mode> parameters(is_recursive, g.modes.integer());
  for (int n = g.dice.between(0, 2); n > 0; --n) parameters.push_back(parameter_mode(g));
  const Mode mode =
      g.modes.procedure(parameters, g.dice.one_in(4) ? g.modes.none() : parameter_mode(g));
  const Symbol self = g.new_symbol(Role::identifier, mode);
  if (!is_recursive) return binding(g, self, "PROC", routine_text(g, mode));
  return binding(g, self, "PROC", routine_with(g, mode, [&](const std::vector<Symbol>& symbols) {
                   return recursive_body(g, self, symbols[0]);
                 }));
}

// An operand that is a procedure without parameters, or a name of a name, would be unwrapped before
// the operator was identified.
Unit operator_declaration(Generator& g) {
  std::vector<Mode> operands;
  for (int n = g.dice.between(1, 2); n > 0; --n) {
    const Mode mode =
        g.any_mode([](Mode m) { return !m->is(Kind::name) && !m->is_implicit_call(); });
    operands.push_back(g.dice.one_in(5) ? g.modes.name(mode) : mode);
  }
  Symbol symbol = g.new_symbol(Role::operator_, g.modes.procedure(operands, g.any_mode()));
  std::string head = "OP";
  const auto is_minus = [](const Symbol& other) { return other.name == "-"; };
  if (operands[0]->is(Kind::structure) && std::ranges::none_of(g.symbols, is_minus)) {
    symbol.name = "-";
    symbol.priority = 6;
  } else if (operands.size() == 2) {
    symbol.priority = g.dice.between(1, 9);
    head = "PRIO " + symbol.name + " = " + std::to_string(symbol.priority) + "; OP";
  }
  return binding(g, symbol, head, routine_text(g, symbol.mode));
}

// The bounds of a row may be units, which yield those of its mode the long way round.
struct Declarer {
  std::string text;
  Units bounds;
};

Declarer any_declarer(Generator& g, Mode mode) {
  if (!mode->is(Kind::row) || mode->form == Form::istruct) return {actual(mode), {}};
  Units bounds;
  const auto bound = [&](int n) {
    return at(Level{1}, bounds.emplace_back(bound_between(g, n, n)));
  };
  std::vector<std::string> pairs;
  for (Bounds pair : mode->bounds) {
    const std::string lower = mode->form == Form::array ? bound(pair.lower) + " : " : "";
    pairs.push_back(lower + bound(pair.upper));
  }
  const std::string fixed = actual(mode);
  return {fixed.substr(0, fixed.find('[') + 1) + join(pairs, ", ") + fixed.substr(fixed.find(']')),
          bounds};
}

Unit variable(Generator& g, const std::string& head, bool on_heap, Units units,
              const Unit& source) {
  const Mode mode = source.mode;
  const Symbol symbol = g.symbols.emplace_back(g.new_symbol(Role::identifier, g.modes.name(mode)));
  units.push_back(source);
  return {g.modes.none(), head + " " + symbol.name + " := " + at(Level::unit, source), Level::unit,
          [=](Machine& m) {
            Cell* const name = m.generate(mode, on_heap ? 0 : m.depth());
            m.assign(name, collaterally(m, units).back(), mode);
            m.bind(symbol.number, {.name = name});
            return Value{};
          }};
}

// Two variables that share one declarer.
Unit joined_variables(Generator& g) {
  const Mode mode = g.any_mode();
  const Units sources{any_unit(g, mode), any_unit(g, mode)};
  const Units both{variable(g, actual(mode), false, {}, sources[0]),
                   variable(g, ",", false, {}, sources[1])};
  return {g.modes.none(), both[0].text + both[1].text, Level::unit,
          [=](Machine& m) { return collaterally(m, both)[0]; }};
}

}  // namespace

Unit routine_text(Generator& g, Mode mode) {
  return routine_with(g, mode, [&](const std::vector<Symbol>&) {
    return g.depth > 0 && !g.dice.one_in(3) ? *closed_clause(g, mode->inner)
                                            : any_unit(g, mode->inner);
  });
}

Unit identity_declaration(Generator& g, const Unit& source) {
  return binding(g, g.new_symbol(Role::identifier, source.mode), formal(source.mode), source);
}

Unit variable_declaration(Generator& g, const Unit& source) {
  const Declarer declarer = any_declarer(g, source.mode);
  const bool on_heap = g.dice.one_in(4);
  std::string head = (on_heap ? "HEAP " : "") + declarer.text;
  if (source.mode->is(Kind::row) && g.open_bounds == 0 && g.dice.one_in(4)) {
    const std::string indication = "M" + std::to_string(++g.symbol_count);
    head = "MODE " + indication + " = " + declarer.text + (on_heap ? "; HEAP " : "; ") + indication;
  }
  return variable(g, head, on_heap, declarer.bounds, source);
}

Unit declaration(Generator& g) {
  const int kind = g.dice.between(0, 10);
  if (kind < 5) return variable_declaration(g, any_unit(g, g.any_mode()));
  if (kind < 7 || g.depth <= 0) return identity_declaration(g, any_unit(g, parameter_mode(g)));
  if (kind < 8) return joined_variables(g);
  --g.depth;
  const Unit routine = kind < 10 ? procedure_declaration(g) : operator_declaration(g);
  ++g.depth;
  return routine;
}

}  // namespace oracle
