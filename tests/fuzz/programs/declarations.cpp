// Declarations of identities, variables, procedures and operators, and routine texts.

#include <algorithm>

#include "tests/fuzz/programs/generator.h"

namespace oracle {

// Builds the text and the action of a routine side by side. The parameters join the scope before
// `make_body` runs, so the body may use them, and the routine's record stands on `g.routines`
// meanwhile to gather what the body takes from outside. `make_body` receives the parameters in the
// order of `mode->parts`, and must yield a unit that fits the mode's result.
Unit routine_with(Generator& g, Mode mode, const RoutineBody& make_body) {
  const Scope scope(g);
  const Mode result = mode->inner;
  // The record takes `symbol_count + 1` before the parameters get their symbols; pushed after
  // them, it would start from a later number.
  g.routines.push_back(
      {g.symbol_count + 1, {}, {}, result->holds(Kind::name) || result->holds(Kind::procedure)});
  std::vector<Symbol> parameters;
  std::vector<std::string> texts;
  for (Mode parameter : mode->parts) {
    parameters.push_back(g.symbols.emplace_back(g.new_symbol(Role::identifier, parameter)));
    texts.push_back(formal(parameter) + " " + parameters.back().name);
  }
  const Unit body = make_body(parameters);
  // `used` refers into the record itself, so both sets are copied out before `pop_back` destroys
  // it.
  const std::set<int>& used = g.routines.back().outer_symbols;
  const std::vector<int> outer_symbols(used.begin(), used.end());
  const std::set<int> copied = g.routines.back().copied;
  g.routines.pop_back();

  // Arguments go to parameters by position, so a caller passes at least as many as there are
  // parameters. The lambda captures by value because it runs long after this function and its
  // locals are gone.
  const auto run = [=](Machine& m, const Values& arguments) {
    for (std::size_t k = 0; k < parameters.size(); ++k) m.bind(parameters[k].number, arguments[k]);
    return body(m);
  };
  const std::string plan = texts.empty() ? "" : "(" + join(texts, ", ") + ") ";
  // Elaborating the text does not run the body: it only closes `run` together with the outer
  // symbols that were recorded. The parameters are bound and the body runs when the resulting
  // procedure is called.
  return {mode, plan + formal(mode->inner) + ": " + at(Level::unit, body), Level::unit,
          [=](Machine& m) { return m.close(run, outer_symbols, copied); }};
}

namespace {

// The symbol is bound first, for the sake of a routine that calls itself.
Unit binding(Generator& g, const Symbol& symbol, const std::string& head, const Unit& source) {
  // The source was made by the caller before this push, so its randomly chosen parts were chosen
  // without the symbol. Callers also rely on the symbol being the last in `g.symbols` on return,
  // and read it with `g.symbols.back()`.
  g.symbols.push_back(symbol);
  return {g.modes.none(), head + " " + symbol.name + " = " + at(Level::unit, source), Level::unit,
          [=](Machine& m) {
            // The reference is held while the source runs, and the source may bind symbols of its
            // own; `bind` must therefore return a reference that later bindings leave valid.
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
  // Equality with zero is all that is tested, so the sign that C++ gives the remainder of a
  // negative number does not matter. From 6 the calls see 6, 5 and 4; from -3 they see -3 and -4.
  // At most three further calls follow the first, whatever the argument.
  const Unit is_last(g.modes.boolean(), n.text + " MOD 4 = 0", Level::unit,
                     [=](Machine& m) { return Value{n(m).whole % 4 == 0}; });
  const Unit fewer(n.mode, n.text + " - 1", Level::unit,
                   [=](Machine& m) { return checked(n.mode, n(m).whole - 1); });
  // Made before the scope below opens, since the phrases there belong to the other branch and
  // their declarations cannot be used in this one.
  const Unit last = any_unit(g, result);

  const Scope scope(g);
  Units phrases = some_phrases(g, g.dice.between(0, 2));
  // This is the call that the counter bounds. `self` enters `g.symbols` only in `binding`, after
  // the whole body has been made, so it has to be passed in by hand here.
  const Unit again = call(g, identifier(g, self), {fewer});
  // A call that yields nothing can stand as a phrase by itself; any other result is kept by an
  // identity, which the unit made next may then use.
  phrases.push_back(result->is(Kind::none) ? again : identity_declaration(g, again));
  phrases.push_back(any_unit(g, result));
  return conditional(g, is_last, last, series(phrases));
}

Unit procedure_declaration(Generator& g) {
  const bool is_recursive = g.dice.one_in(4);
  // The bool serves as the vector's size: a recursive procedure starts with one INT, the counter,
  // and any other with no parameter. The counter thus stays first, where `symbols[0]` below looks
  // for it, whatever parameters are added after it.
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
    // The filter has already ruled out names, so this adds the only outer layer of name that an
    // operand can have.
    operands.push_back(g.dice.one_in(5) ? g.modes.name(mode) : mode);
  }
  Symbol symbol = g.new_symbol(Role::operator_, g.modes.procedure(operands, g.any_mode()));
  std::string head = "OP";
  const auto is_minus = [](const Symbol& other) { return other.name == "-"; };
  // The minus is taken over only for a structure, and only while no symbol in `g.symbols` already
  // has that name. It keeps priority 6 with either one operand or two, and since that is the
  // standard priority of minus, the head needs no PRIO.
  if (operands[0]->is(Kind::structure) && std::ranges::none_of(g.symbols, is_minus)) {
    symbol.name = "-";
    symbol.priority = 6;
  } else if (operands.size() == 2) {
    // Only an operator with two operands has a priority to declare: with 3 the head becomes
    // `PRIO`, the operator's name, `= 3; OP`. One with a single operand keeps the plain head.
    symbol.priority = g.dice.between(1, 9);
    head = "PRIO " + symbol.name + " = " + std::to_string(symbol.priority) + "; OP";
  }
  return binding(g, symbol, head, routine_text(g, symbol.mode));
}

// The bounds of a row may be units, which yield those of its mode the long way round.
struct Declarer {
  std::string text;
  // In the order written, each lower bound before its upper one; empty where the text holds plain
  // numbers.
  Units bounds;
};

Declarer any_declarer(Generator& g, Mode mode) {
  if (!mode->is(Kind::row) || mode->form == Form::istruct) return {actual(mode), {}};
  Units bounds;
  // Adds the unit to `bounds` and returns its text, so the order of calls fixes the order in the
  // list. Asking for a number between `n` and `n` leaves the unit free in form but not in value,
  // which must agree with the mode.
  const auto bound = [&](int n) {
    return at(Level{1}, bounds.emplace_back(bound_between(g, n, n)));
  };
  std::vector<std::string> pairs;
  for (Bounds pair : mode->bounds) {
    const std::string lower = mode->form == Form::array ? bound(pair.lower) + " : " : "";
    pairs.push_back(lower + bound(pair.upper));
  }
  const std::string fixed = actual(mode);
  // Only what lies between the first `[` and the first `]` is replaced. In a text such as `[1 : 3]
  // [1 : 2] INT`, the bounds of the outer row become units and those of the inner row stay
  // numbers.
  return {fixed.substr(0, fixed.find('[') + 1) + join(pairs, ", ") + fixed.substr(fixed.find(']')),
          bounds};
}

// The bounds are elaborated last first, and beside the source.
Unit variable(Generator& g, const std::string& head, bool on_heap, const Units& bounds,
              const Unit& source) {
  const Mode mode = source.mode;
  const Symbol symbol = g.symbols.emplace_back(g.new_symbol(Role::identifier, g.modes.name(mode)));
  // The values are dropped, because the cell is generated from the mode, whose bounds they equal;
  // the units run only for what they do on the way. With two pairs, units 3, 2, 1 and 0 run in
  // that order.
  const Action bounds_in_turn = [bounds](Machine& m) {
    for (std::size_t k = bounds.size(); k-- > 0;) bounds[k](m);
    return Value{};
  };
  return {g.modes.none(), head + " " + symbol.name + " := " + at(Level::unit, source), Level::unit,
          [=](Machine& m) {
            // The cell exists before the bounds and the source are elaborated, but the symbol is
            // bound only once the value is assigned. `binding` does the reverse, since a routine
            // may need its own symbol. `back()` picks the source's value, the second of the two.
            Cell* const name = m.generate(mode, on_heap ? 0 : m.depth());
            m.assign(name, m.collaterally({bounds_in_turn, source}).back(), mode);
            m.bind(symbol.number, {.name = name});
            return Value{};
          }};
}

// Two variables that share one declarer.
Unit joined_variables(Generator& g) {
  const Mode mode = g.any_mode();
  // Both sources are made before either variable joins the scope, so neither can mention the
  // other, whose declaration is elaborated collaterally.
  const Units sources{any_unit(g, mode), any_unit(g, mode)};
  // The braces evaluate from left to right, so the symbols are made in the order of the text. The
  // comma as the second head makes the two texts join up as `INT a := 1, b := 2`.
  const Units both{variable(g, actual(mode), false, {}, sources[0]),
                   variable(g, ",", false, {}, sources[1])};
  return {g.modes.none(), both[0].text + both[1].text, Level::unit,
          [=](Machine& m) { return collaterally(m, both)[0]; }};
}

constexpr int priority_of_plus = 6;
constexpr int priority_of_times = 7;
constexpr int priority_of_comparison = 5;

Unit sum(Generator& g, const Unit& left, const Unit& right) {
  return dyadic(g.modes.integer(), left, "+", priority_of_plus, right,
                [mode = left.mode](Machine&, const Value& a, const Value& b) {
                  // Widened before adding, so that the exact sum reaches `checked` and C++ itself
                  // cannot overflow on the way.
                  return checked(mode, __int128{a.whole} + b.whole);
                });
}

Unit multiple(Generator& g, const Unit& turn, int factor) {
  return dyadic(g.modes.integer(), turn, "*", priority_of_times, int_denotation(g, factor),
                [mode = turn.mode](Machine&, const Value& a, const Value& b) {
                  return checked(mode, __int128{a.whole} * b.whole);
                });
}

// What a turn of the loop keeps for its routine: a plain value, or a name on the heap.
Symbol turn_identity(Generator& g, const Unit& turn, Units& phrases) {
  const Mode integer = g.modes.integer();
  const Unit value = g.dice.one_in(2) ? turn : multiple(g, turn, g.dice.between(2, 100));
  if (g.dice.one_in(2)) {
    phrases.push_back(identity_declaration(g, value));
    // The identity just declared, which `binding` left last in `g.symbols`.
    return g.symbols.back();
  }
  const Mode name = g.modes.name(integer);
  // Each turn generates a fresh cell at depth 0, so the name outlives the turn, and the routine of
  // one turn does not share its cell with that of another.
  const Unit heap(name, "HEAP INT := " + at(Level::unit, value), Level::unit, [=](Machine& m) {
    Cell* const cell = m.generate(integer, 0);
    m.assign(cell, value(m), integer);
    return Value{.name = cell};
  });
  phrases.push_back(identity_declaration(g, heap));
  return g.symbols.back();
}

// Uses what the turn keeps, or anything else in scope.
Unit turn_routine(Generator& g, Mode mode, const Symbol& kept, const Symbol& turn) {
  return routine_with(g, mode, [&](const std::vector<Symbol>&) {
    if (mode->inner != g.modes.integer() || g.dice.one_in(4)) return any_unit(g, mode->inner);
    const Unit own = identifier(g, kept);
    if (own.mode->is(Kind::name)) {
      const Mode integer = g.modes.integer();
      // The routine changes the cell that its turn kept, then yields the new value: a cell holding
      // 7 gives 8 on the first call and 9 on the second. The operator returns the name, hence the
      // dereferencing around it.
      return dereferenced(dyadic(own.mode, own, "+:=", 1, int_denotation(g, 1),
                                 [integer](Machine& m, const Value& a, const Value& b) {
                                   const Value old = m.fetch(a.name);
                                   m.assign(a.name, checked(integer, __int128{old.whole} + b.whole),
                                            integer);
                                   return a;
                                 }));
    }
    return g.dice.one_in(2) ? sum(g, own, identifier(g, turn)) : own;
  });
}

// A row of routines, each made by one turn of a loop and kept beyond it, then called. Either the
// loop counts, or it is a WHILE loop in a block of its own that counts on a variable.
Unit gathered_routines(Generator& g) {
  const Mode integer = g.modes.integer();
  const Mode result =
      g.dice.one_in(3) ? g.any_mode([](Mode m) { return !m->is(Kind::procedure); }) : integer;
  const Mode procedure = g.modes.procedure({}, result);
  const int count = g.dice.between(2, 3);
  const Mode row = g.modes.row(procedure, {1, count});
  const Symbol gathered = g.new_symbol(Role::identifier, g.modes.name(row));
  const bool on_heap = g.names_on_heap();
  const Action declare = [=](Machine& m) {
    m.bind(gathered.number, {.name = m.generate(row, on_heap ? 0 : m.depth())});
    return Value{};
  };
  Units phrases{{g.modes.none(), (on_heap ? "HEAP " : "") + actual(row) + " " + gathered.name,
                 Level::unit, declare}};
  // Pushed before the scope below opens, so that the row outlasts it and later phrases can use it,
  // while the loop's own symbols go when this function returns.
  g.symbols.push_back(gathered);
  g.gathered.insert(gathered.number);

  const bool counts = !g.dice.one_in(3);
  const Scope scope(g);
  const Symbol counter = g.symbols.emplace_back(
      g.new_symbol(Role::identifier, counts ? integer : g.modes.name(integer)));
  const Unit counted = identifier(g, counter);
  const std::string last = std::to_string(count);
  std::string text = "FOR " + counter.name + " TO " + last + " DO ";
  Units turn;
  if (!counts) {
    // Counts first and yields the new value, which an identity then holds for the turn. The
    // variable itself goes on changing, so a routine kept beyond the turn needs that identity to
    // know its own number.
    const Unit next(integer, counted.text + " +:= 1", Level{1}, [=](Machine& m) {
      Cell* const name = counted(m).name;
      m.assign(name, checked(integer, __int128{m.fetch(name).whole} + 1), integer);
      return m.fetch(name);
    });
    turn.push_back(identity_declaration(g, next));
    // With a count of 3 the test sees 0, 1 and 2 and lets the turn go on, which then has number 1,
    // 2 or 3; at 3 it ends the loop.
    text = "(INT " + counter.name + " := 0; WHILE " + counted.text + " < " + last + " DO ";
  }
  // Either the loop's counter or the identity of the WHILE loop's new count. Both are INT and run
  // from 1, so the rest of the turn need not know which loop it is in.
  const Symbol number = g.symbols.back();
  const Unit index = identifier(g, number);
  const Symbol kept = turn_identity(g, index, turn);
  const Units more = some_phrases(g, g.dice.between(0, 1));
  turn.insert(turn.end(), more.begin(), more.end());
  const Unit routine = turn_routine(g, procedure, kept, number);
  const Unit rows = identifier(g, gathered);
  turn.push_back({g.modes.none(), rows.text + "[" + index.text + "] := " + at(Level::unit, routine),
                  Level::unit, [=](Machine& m) {
                    const Values all = collaterally(m, {rows, index, routine});
                    // The row's lower bound is 1, so the turn's number less one is the place among
                    // its cells.
                    const std::int64_t place = all[1].whole - 1;
                    require(0 <= place && place < count, "out of bounds");
                    m.assign(m.row_of(all[0].name).cells[place], all[2], procedure);
                    return Value{};
                  }});
  const Unit body = series(turn);
  text += body.text + " OD" + (counts ? "" : ")");
  phrases.push_back({g.modes.none(), text, Level::unit, [=](Machine& m) {
                       // This range stands for the block around the WHILE loop, whose variable is
                       // generated at the depth within it. Each turn then gets a further range, so
                       // that its bindings are its own and a routine closes over those of the turn
                       // that made it.
                       return m.in_range([&](Machine&) {
                         if (counts) {
                           for (int i = 1; i <= count; ++i)
                             m.in_range([&](Machine&) {
                               m.bind(counter.number, {i});
                               return body(m);
                             });
                           return Value{};
                         }
                         Cell* const name = m.generate(integer, m.depth());
                         m.assign(name, {0}, integer);
                         m.bind(counter.number, {.name = name});
                         while (m.fetch(name).whole < count) {
                           m.step();
                           m.in_range(body);
                         }
                         return Value{};
                       });
                     }});
  if (g.may_call()) {
    // The loop's symbols are still in `g.symbols` here, though the text has left the loop.
    // `gathered_calls` must therefore build only on the row and on what it declares itself, and
    // not on any symbol in scope.
    const Units calls = gathered_calls(g, gathered);
    phrases.insert(phrases.end(), calls.begin(), calls.end());
  }
  // Its phrases join those of the series that it stands in, which the row stays in scope for.
  Unit whole = sequence(phrases);
  whole.level = Level::unit;
  return whole;
}

// `name +:= step`, for its effect.
Unit increment(Generator& g, const Unit& name, int step) {
  const Mode integer = g.modes.integer();
  return dyadic(name.mode, name, "+:=", 1, int_denotation(g, step),
                [integer](Machine& m, const Value& a, const Value& b) {
                  m.assign(a.name, checked(integer, __int128{m.fetch(a.name).whole} + b.whole),
                           integer);
                  return a;
                })
      .coerced(g.modes.none(), Context::strong, [](Machine&, const Value&) { return Value{}; });
}

}  // namespace

// A loop whose test reads a variable that a routine changes, called in the loop's body.
// Where the variable lies outside all routines, the routine reaches it by its name; within one, it
// is carried through the routine's environment. Either way each turn must see the last change.
Attempt changed_while_read(Generator& g, Mode mode) {
  // Offers nothing unless a unit without a value is wanted and calls are allowed here.
  if (!mode->is(Kind::none) || !g.may_call()) return {};
  const Scope scope(g);
  const Unit declared = variable_declaration(g, int_between(g, 0, 3));
  const Symbol limit = g.symbols.back();
  const Mode procedure = g.modes.procedure({}, g.modes.none());
  const Symbol change = g.new_symbol(Role::identifier, procedure);
  const int step = g.dice.between(-2, 2);
  const Unit routine = routine_with(g, procedure, [&](const std::vector<Symbol>&) {
    const Unit own = increment(g, identifier(g, limit), step);
    return g.dice.one_in(2) ? own : series({statement(g), own});
  });
  const Unit made = binding(g, change, "PROC", routine);

  const int turns = g.dice.between(1, 4);
  const Unit read = dereferenced(identifier(g, limit));
  // If nothing else changes the variable, a start of 1 and a step of -2 give 1, -1 and -3 at the
  // tests, and the third ends the loop. With a step of zero or more the test always holds, and the
  // number of turns ends it instead.
  const Unit test =
      dyadic(g.modes.boolean(), read, ">", priority_of_comparison, int_denotation(g, -3),
             [](Machine&, const Value& a, const Value& b) { return Value{a.whole > b.whole}; });
  const Unit called = call(g, identifier(g, change));
  const Unit shown = show(g, dereferenced(identifier(g, limit)));
  const Unit body =
      g.dice.one_in(2) ? series({called, shown}) : series({shown, called, statement(g)});
  const std::string text = "TO " + std::to_string(turns) + " WHILE " +
                           at(Level::unit, operand(test)) + " DO " + body.text + " OD";
  const Unit loop(g.modes.none(), text, Level::unit, [=](Machine& m) {
    // The test runs inside the range of its turn, like the body, and its outcome is carried out of
    // the lambda in `goes_on`. After the last counted turn the test is not run again, so anything
    // it did or printed would not happen once more.
    bool goes_on = true;
    for (int i = 1; goes_on && i <= turns; ++i)
      m.in_range([&](Machine&) {
        goes_on = test(m).whole;
        return goes_on ? body(m) : Value{};
      });
    return Value{};
  });
  return series({declared, made, loop});
}

// A routine that calls the procedure that it is given on each turn of a loop, where the procedure
// cannot change, and shows what it yields.
Unit applying_routine(Generator& g, Mode procedure) {
  const Mode mode = g.modes.procedure({procedure}, g.modes.none());
  return identity_declaration(
      g, routine_with(g, mode, [&](const std::vector<Symbol>& parameters) {
        const Unit shown = show(g, call(g, identifier(g, parameters[0])));
        const int turns = g.dice.between(1, 2);
        return Unit{g.modes.none(), "TO " + std::to_string(turns) + " DO " + shown.text + " OD",
                    Level::unit, [=](Machine& m) {
                      for (int turn = 0; turn < turns; ++turn) m.in_range(shown);
                      return Value{};
                    }};
      }));
}

// Each routine is called where it is taken, or given to a routine that calls it.
Units gathered_calls(Generator& g, const Symbol& gathered) {
  const Mode row = gathered.mode->inner;
  Units calls;
  std::optional<Symbol> applier;
  if (g.dice.one_in(2)) {
    calls.push_back(applying_routine(g, row->inner));
    // `applying_routine` ends in `binding`, so the last symbol is the routine that it declared.
    applier = g.symbols.back();
  }
  for (int k = row->bounds[0].lower; k <= row->bounds[0].upper; ++k) {
    const Unit rows = identifier(g, gathered);
    const Unit element(g.modes.name(row->inner), rows.text + "[" + std::to_string(k) + "]",
                       Level::primary, [=](Machine& m) {
                         const Row& all = m.row_of(rows(m).name);
                         // `k` counts from the row's lower bound but cells count from 0, so the
                         // bound is subtracted: in a row 1:3, element 3 is cell 2. The row is
                         // looked up when the call runs, after the loop has filled it.
                         return Value{.name = all.cells[k - all.bounds[0].lower]};
                       });
    const Unit procedure = dereferenced(element);
    calls.push_back(applier ? call(g, identifier(g, *applier), {procedure})
                            : show(g, call(g, procedure)));
  }
  return calls;
}

Unit routine_text(Generator& g, Mode mode) {
  return routine_with(g, mode, [&](const std::vector<Symbol>&) {
    // At depth 0 or below only `any_unit` is used, which keeps nesting finite. Above it,
    // `closed_clause` is relied on to give a unit for whatever result the mode has, as its answer
    // is not tested.
    return g.depth > 0 && !g.dice.one_in(3) ? *closed_clause(g, mode->inner)
                                            : any_unit(g, mode->inner);
  });
}

Unit identity_declaration(Generator& g, const Unit& source) {
  return binding(g, g.new_symbol(Role::identifier, source.mode), formal(source.mode), source);
}

Attempt column_declaration(Generator& g) {
  std::vector<Symbol> rows;
  for (const Symbol& symbol : g.visible(Role::identifier)) {
    const Mode m = symbol.mode;
    // Looks for names of two-dimensional arrays that are not flexible. A slice of a flexible row
    // would have a transient name, which `binding` refuses to keep.
    if (m->is(Kind::name) && m->inner->is(Kind::row) && m->inner->form == Form::array &&
        !m->inner->flexible && m->inner->bounds.size() == 2)
      rows.push_back(symbol);
  }
  if (rows.empty()) return {};
  const Symbol row = g.dice.pick(rows);
  // A column runs along the first dimension, so it takes those bounds: from an array `[1 : 3, 0 :
  // 4]` it has bounds 1:3.
  const Mode column = g.modes.name(g.modes.row(row.mode->inner->inner, row.mode->inner->bounds[0]));
  return identity_declaration(g, sliced(g, identifier(g, row), column, false));
}

Unit variable_declaration(Generator& g, const Unit& source) {
  const Declarer declarer = any_declarer(g, source.mode);
  const bool on_heap = g.dice.one_in(4) || g.names_on_heap();
  std::string head = (on_heap ? "HEAP " : "") + declarer.text;
  if (source.mode->is(Kind::row) && g.open_bounds == 0 && g.dice.one_in(4)) {
    // Raising `symbol_count` reserves the number, so the indication does not share it with a
    // symbol made later. The text becomes, say, `MODE M5 = [1 : 3] INT; HEAP M5`, and the
    // declarer's bounds still run with the variable's declaration.
    const std::string indication = "M" + std::to_string(++g.symbol_count);
    head = "MODE " + indication + " = " + declarer.text + (on_heap ? "; HEAP " : "; ") + indication;
  }
  return variable(g, head, on_heap, declarer.bounds, source);
}

Unit declaration(Generator& g) {
  // Of twelve equal chances, five give a variable, two a column or another identity, one a pair of
  // variables, two a procedure, and one each an operator and a row of routines. Once the depth is
  // used up, everything from 5 on becomes a column or an identity.
  const int kind = g.dice.between(0, 11);
  if (kind < 5) return variable_declaration(g, any_unit(g, g.any_mode()));
  if (kind < 7 || g.depth <= 0) {
    if (const Attempt column = g.dice.one_in(3) ? column_declaration(g) : Attempt()) return *column;
    return identity_declaration(g, any_unit(g, parameter_mode(g)));
  }
  // Of two variables that share a declarer, neither can be made on the heap alone.
  if (kind < 8)
    return g.names_on_heap() ? variable_declaration(g, any_unit(g, g.any_mode()))
                             : joined_variables(g);
  // The depth is lowered just while the routine is made, so that routines within routines come to
  // an end. It must be restored on every way out, so no return may be put between these two steps.
  --g.depth;
  const Unit routine = kind < 10   ? procedure_declaration(g)
                       : kind < 11 ? operator_declaration(g)
                                   : gathered_routines(g);
  ++g.depth;
  return routine;
}

}  // namespace oracle
