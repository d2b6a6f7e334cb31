// Dyadic formulas: the standard operators, their assigning forms, and operators that the program
// declares.

#include <algorithm>

#include "tests/fuzz/programs/generator.h"

namespace oracle {
namespace {

using X = const Value&;

// An operator whose result has the mode of its left operand, with a right operand to suit.
struct Operation {
  std::string symbol;
  int priority;
  std::string assigning_symbol;  // Empty if it has no such form.
  // Made together with the operation, as what suits depends on the symbol: a divisor for OVER, a
  // small exponent for **.
  Unit right;
  // Takes the values of both operands and gives the result without storing it, so
  // assigning_formula can reuse it on a value fetched from the destination.
  Dyadic apply;
};

// A narrower number does as well, since the operands are balanced. So does a string denotation.
Unit right_operand(Generator& g, Mode mode) {
  if (mode->is_text() && mode->form == Form::vector && g.dice.one_in(3))
    return needing(Context::soft, text_denotation(g, mode));
  // Where the dice or widening() give nothing, the operand is an ordinary unit of the full mode.
  const Attempt narrower = g.dice.one_in(4) ? widening(g, mode) : Attempt();
  return narrower ? needing(Context::weak, *narrower) : any_unit(g, mode);
}

// Three times in four a constant from 2 to 7, a third of these negated, so a zero can come just
// from the remaining arbitrary units.
Unit divisor(Generator& g, Mode mode) {
  if (g.dice.one_in(4)) return any_unit(g, mode);
  const int value = g.dice.between(2, 7);
  const Unit positive = constant(mode, length_words(mode) + std::to_string(value), {value});
  if (!g.dice.one_in(3)) return positive;
  return monadic(mode, "-", positive, [](Machine&, X x) { return Value{-x.whole}; });
}

// The sum, difference or product of two 64-bit numbers fits in 128 bits, so checked() sees the
// true result and not one that has wrapped.
Operation integer_operation(Generator& g, Mode mode) {
  const auto wide = [mode](__int128 (*apply)(__int128, __int128)) -> Dyadic {
    return [=](Machine&, X a, X b) { return checked(mode, apply(a.whole, b.whole)); };
  };
  // C++ division drops the fraction, so -7 OVER 2 gives -3.
  const auto over = [](__int128 a, __int128 b) {
    require(b != 0, "division by zero");
    return a / b;
  };
  // The remainder is made zero or more whatever the signs: for -7 and -3, C++ gives -1, and adding
  // max(-3, 3) makes it 2.
  const auto mod = [](__int128 a, __int128 b) {
    require(b != 0, "division by zero");
    return a % b >= 0 ? a % b : a % b + std::max(b, -b);
  };
  // Each partial product is checked against the mode before the next multiplication, so no step
  // can outgrow 128 bits. An exponent of 0 gives 1.
  const auto power = [mode](Machine&, X a, X b) {
    Value product{1};
    for (int n = 0; n < b.whole; ++n) product = checked(mode, __int128{product.whole} * a.whole);
    return product;
  };
  // Two cases each for + and - make them twice as likely as any other operator here.
  switch (g.dice.between(0, 7)) {
    case 0:
    case 1: return {"+", 6, "+:=", any_unit(g, mode), wide([](auto a, auto b) { return a + b; })};
    case 2:
    case 3: return {"-", 6, "-:=", any_unit(g, mode), wide([](auto a, auto b) { return a - b; })};
    case 4: return {"*", 7, "*:=", any_unit(g, mode), wide([](auto a, auto b) { return a * b; })};
    case 5: return {"OVER", 7, "OVERAB", divisor(g, mode), wide(over)};
    case 6: return {"MOD", 7, "MODAB", divisor(g, mode), wide(mod)};
    // The empty assigning symbol makes assigning_formula give up on this operator.
    default: return {"**", 8, "", int_between(g, 0, 3), power};
  }
}

// One by which any method divides exactly.
Unit exact_divisor(Generator& g, Mode mode) {
  // Both divisors do no more than halve: (3 + 1i) / (1 - 1i) is (3 + 1i)(1 + 1i) / 2, which is 1 +
  // 2i. A real mode gets 2.0, as the other has an imaginary part.
  const std::string length = length_words(mode);
  if (mode->is(Kind::real) || g.dice.one_in(2))
    return constant(mode, length + "2.0", {.number = 2});
  return constant(mode, "(" + length + "1 I -" + length + "1)", {.number = {1, -1}});
}

// Serves real and complex modes alike, since both are worked out on the complex `number`. Division
// takes its operand from exact_divisor, so that the result does not hang on how it is rounded.
Operation real_operation(Generator& g, Mode mode) {
  const auto exact = [](auto apply) -> Dyadic {
    return [=](Machine&, X a, X b) { return checked(apply(a.number, b.number)); };
  };
  const auto power = [](Machine&, X a, X b) {
    Value product{.number = 1};
    for (int n = 0; n < b.whole; ++n) product = checked(product.number * a.number);
    return product;
  };
  switch (g.dice.between(0, 4)) {
    case 0: return {"+", 6, "+:=", right_operand(g, mode), exact(std::plus())};
    case 1: return {"-", 6, "-:=", right_operand(g, mode), exact(std::minus())};
    case 2: return {"*", 7, "*:=", right_operand(g, mode), exact(std::multiplies())};
    case 3: return {"/", 7, "/:=", exact_divisor(g, mode), exact(std::divides())};
    default: return {"**", 8, "", int_between(g, 0, 2), power};
  }
}

// Shifts a word of the mode's width held in the low bits of 64. A negative count shifts right,
// bringing in zeros because `bits` is unsigned.
Value shifted(Mode mode, std::uint64_t bits, std::int64_t leftwards) {
  const int spare = 64 - mode->width();
  // A shift by the whole width clears the word. It is settled here because C++ leaves a shift of a
  // 64-bit number by 64 undefined.
  if (std::abs(leftwards) == mode->width()) return {};
  // Going up by `spare` and back drops the bits pushed past the width: with 32 bits, 80000001 in
  // hexadecimal shifted left by 1 becomes 2.
  bits = leftwards < 0 ? bits >> -leftwards : bits << leftwards << spare >> spare;
  return {static_cast<std::int64_t>(bits)};
}

// Truth values share AND and OR with BITS, as both are kept in `whole`, but have no shifts.
Operation logical_operation(Generator& g, Mode mode) {
  if (mode->is(Kind::bits) && g.dice.one_in(2)) {
    const int direction = g.dice.one_in(2) ? 1 : -1;
    // A negative count turns the direction round: SHR by -2 passes -1 * -2 = 2 to shifted(), a
    // shift to the left.
    return {direction > 0 ? "SHL" : "SHR", 8, "", int_between(g, -4, mode->width()),
            [=](Machine&, X a, X b) { return shifted(mode, a.whole, direction * b.whole); }};
  }
  if (g.dice.one_in(2))
    return {"AND", 3, "", any_unit(g, mode),
            [](Machine&, X a, X b) { return Value{a.whole & b.whole}; }};
  return {"OR", 2, "", any_unit(g, mode),
          [](Machine&, X a, X b) { return Value{a.whole | b.whole}; }};
}

// Where only one piece has characters, the kit may yield that piece itself.
Value concatenation(Machine& m, Values pieces) {
  // Empty pieces are dropped first, so that the number left tells whether the result may be one of
  // the pieces itself.
  std::erase_if(pieces, [](X piece) { return piece.row.cells.empty(); });
  Values characters;
  for (X piece : pieces)
    for (X character : m.elements(piece.row)) characters.push_back(character);
  // With no piece left this makes an empty row with bounds 1 to 0.
  if (pieces.size() != 1) return m.make_row({{1, static_cast<int>(characters.size())}}, characters);
  // A new row starts at 1 but the piece keeps its own bounds, so the two outcomes agree only if
  // its lower bound is 1 too.
  require(pieces[0].row.bounds[0].lower == 1, "the bounds may be either");
  return pieces[0];
}

// Repetition is the concatenation of equal pieces: "ab" * 2 gives "abab", and a count of 0 gives
// the empty text.
Operation text_operation(Generator& g, Mode mode) {
  if (g.dice.one_in(4))
    return {"*", 7, "*:=", int_between(g, 0, 2),
            [](Machine& m, X a, X b) { return concatenation(m, Values(b.whole, a)); }};
  return {"+", 6, "+:=", right_operand(g, mode), [](Machine& m, X a, X b) {
            return concatenation(m, {a, b});
          }};
}

std::optional<Operation> operation_on(Generator& g, Mode mode) {
  // Tested before is_number(), so that real_operation, which reads `number`, is not given
  // integers, which are held in `whole`.
  if (mode->is(Kind::integer)) return integer_operation(g, mode);
  if (mode->is_number()) return real_operation(g, mode);
  if (mode->is(Kind::boolean) || mode->is(Kind::bits)) return logical_operation(g, mode);
  if (mode->is_text()) return text_operation(g, mode);
  // Other modes have no standard operator here, and formula() passes the failure on.
  return {};
}

// Here the destination is the right operand, so the name that the formula yields is `b`. `mode` is
// the mode of that name, and `text` what it refers to.
Unit prefixing(Generator& g, Mode mode) {
  const Mode text = mode->inner;
  const Unit prefix = right_operand(g, text);
  return dyadic(mode, prefix, "+=:", 1, any_destination(g, text), [=](Machine& m, X a, X b) {
    // The old text is fetched after both operands have been elaborated, and the prefix goes before
    // it.
    m.assign(b.name, concatenation(m, {a, m.fetch(b.name)}), text);
    return b;
  });
}

// Whether `a` comes before `b`. For BITS, whether it is a proper subset.
bool precedes(Machine& m, Mode mode, X a, X b) {
  // 4 precedes 6, since 6 has all its bits and one more. Neither of 5 and 6 precedes the other.
  if (mode->is(Kind::bits)) return a.whole != b.whole && (a.whole & ~b.whole) == 0;
  // One line serves all number modes, because the member that a mode leaves unused is the same in
  // both values and decides nothing.
  if (!mode->is_text()) return a.whole < b.whole || a.number.real() < b.number.real();
  return std::ranges::lexicographical_compare(m.elements(a.row), m.elements(b.row), {},
                                              &Value::whole, &Value::whole);
}

// Texts are compared by their characters through precedes(), so different bounds or cells do not
// make them unequal.
bool equal(Machine& m, Mode mode, X a, X b) {
  if (mode->is_text()) return !precedes(m, mode, a, b) && !precedes(m, mode, b, a);
  return a.whole == b.whole && a.number == b.number;
}

// The outcomes for which it holds. Each mode has the first so many of these.
struct Relation {
  const char* symbol;
  int priority;
  bool if_less;
  bool if_equal;
  bool if_greater;
};
// The order matters, as relations_of() gives the length of a prefix: 2 stops after /=, 4 after >=,
// and 6 takes in all.
constexpr Relation relations[] = {
    {"=", 4, false, true, false}, {"/=", 4, true, false, true}, {"<=", 5, true, true, false},
    {">=", 5, false, true, true}, {"<", 5, true, false, false}, {">", 5, false, false, true},
};

// Complex must be ruled out before is_number(), since it has no order. Zero marks a mode that
// cannot be compared, which comparison() filters out.
int relations_of(Mode mode) {
  if (mode->is(Kind::boolean) || mode->is(Kind::complex)) return 2;
  if (mode->is(Kind::bits)) return 4;
  return mode->is_number() || mode->is(Kind::character) || mode->is_text() ? 6 : 0;
}

// Places count from 1 at the most significant bit: in a word of 32 bits, place 1 shifts by 31 and
// place 32 by 0. Keeping the place within the width keeps the shift in range.
Unit bit_test(Generator& g, Mode word) {
  const Unit place = int_between(g, 1, word->width());
  return dyadic(g.modes.boolean(), place, "ELEM", 7, any_unit(g, word), [=](Machine&, X a, X b) {
    return Value{b.whole >> (word->width() - a.whole) & 1};
  });
}

// An operand of which C knows something as it translates: the bits of a word that AND or OR with a
// denotation fixes, or the range of an integer converted from a narrower mode, so that it may know
// the outcome of comparing it with a denotation.
Attempt partly_known(Generator& g, Mode mode) {
  if (mode->is(Kind::integer)) return conversion(g, mode);
  if (!mode->is(Kind::bits) && !mode->is(Kind::boolean)) return {};
  const Unit word = any_unit(g, mode);
  if (g.dice.one_in(2))
    return dyadic(mode, word, "AND", 3, scalar_denotation(g, mode),
                  [](Machine&, X a, X b) { return Value{a.whole & b.whole}; });
  return dyadic(mode, word, "OR", 2, scalar_denotation(g, mode),
                [](Machine&, X a, X b) { return Value{a.whole | b.whole}; });
}

}  // namespace

// The operation is chosen first, with its right operand. An empty result sends any_unit back to
// draw another production.
Attempt formula(Generator& g, Mode mode) {
  const std::optional<Operation> operation = operation_on(g, mode);
  if (!operation) return {};
  return dyadic(mode, any_unit(g, mode), operation->symbol, operation->priority, operation->right,
                operation->apply);
}

Attempt assigning_formula(Generator& g, Mode mode) {
  // Only names of numbers and texts pass. The line below that dereferences operation_on() without
  // a test relies on this, as these modes all have operations.
  if (!mode->is(Kind::name) || !(mode->inner->is_number() || mode->inner->is_text())) return {};
  const Mode referent = mode->inner;
  if (referent->is_text() && g.dice.one_in(4)) return prefixing(g, mode);
  const Operation operation = *operation_on(g, referent);
  // Reached for **, which has no assigning form.
  if (operation.assigning_symbol.empty()) return {};
  return dyadic(mode, any_destination(g, referent), operation.assigning_symbol, 1, operation.right,
                [referent, apply = operation.apply](Machine& m, X a, X b) {
                  // The variable is read after both operands are elaborated, so the operator works
                  // on any value that the right operand has just assigned to it.
                  m.assign(a.name, apply(m, m.fetch(a.name), b), referent);
                  return a;
                });
}

// A text grown a piece at a time in a variable of its own, perhaps taken as a value, grown again,
// given another first character, and copied out an element at a time. The pieces may use the
// variable as they like. No value or name that is taken of it may see the growing that follows.
Attempt grown_text(Generator& g, Mode mode) {
  // This production spends depth itself, so it needs some left.
  if (!mode->is_text() || mode->form != Form::vector || g.depth <= 0) return {};
  const Scope scope(g);
  // Everything up to the matching increment is generated one level deeper, and no return may come
  // between them.
  --g.depth;
  Units phrases{variable_declaration(g, any_unit(g, mode))};
  // The declaration has just added the variable, so it is the last symbol. Later declarations
  // would displace it.
  const Symbol text = g.symbols.back();
  // Called twice, each time with a new count and a new piece.
  const auto growing = [&] {
    // Drawn once, while generating, so that the written loop and the closure take the same number
    // of turns. The piece itself is elaborated anew on each turn.
    const int turns = g.dice.between(1, 6);
    const Unit growth = dyadic(text.mode, identifier(g, text), "+:=", 1, right_operand(g, mode),
                               [mode](Machine& m, X a, X b) {
                                 m.assign(a.name, concatenation(m, {m.fetch(a.name), b}), mode);
                                 return a;
                               });
    return Unit(g.modes.none(), "TO " + std::to_string(turns) + " DO " + growth.text + " OD",
                Level::unit, [=](Machine& m) {
                  for (int turn = 0; turn < turns; ++turn) growth(m);
                  return Value{};
                });
  };
  // Looks the variable up by number whenever it runs, so each use sees the text as it then stands.
  const auto contents = [number = text.number](Machine& m) {
    return m.fetch(m.lookup(number).value.name);
  };
  phrases.push_back(growing());
  std::optional<Symbol> taken;
  if (g.dice.one_in(2)) {
    // Binds the value that the text has now. The growing and the assignment that follow must leave
    // it as it is.
    phrases.push_back(identity_declaration(g, dereferenced(identifier(g, text))));
    taken = g.symbols.back();
  }
  phrases.push_back(growing());
  // The destination and the source of an assignation are elaborated collaterally, so the source
  // has no effect.
  const Unit character = scalar_denotation(g, mode->inner);
  phrases.push_back({g.modes.none(),
                     "IF UPB " + text.name + " > 0 THEN " + text.name +
                         "[1] := " + at(Level::unit, character) + " FI",
                     Level::unit, [=](Machine& m) {
                       const Value value = contents(m);
                       // Mirrors the written test of UPB, as an empty text has no first cell to
                       // assign to.
                       if (!value.row.cells.empty())
                         m.assign(value.row.cells.front(), character(m), mode->inner);
                       return Value{};
                     }});
  // A bound that names the variable would be worked out by a routine of its own.
  const std::string length = g.new_symbol(Role::identifier, g.modes.integer()).name;
  // new_symbol() hands out a number without adding to `symbols`, so no generated unit can refer to
  // these names, and the elaboration below need not bind them.
  const std::string copy = g.new_symbol(Role::identifier, mode).name;
  const std::string index = g.new_symbol(Role::identifier, g.modes.integer()).name;
  phrases.push_back(
      {mode,
       "INT " + length + " = UPB " + text.name + "; VECTOR [" + length + "] CHAR " + copy +
           "; FOR " + index + " TO " + length + " DO " + copy + "[" + index + "] := " + text.name +
           "[" + index + "] OD; " + copy + (taken ? " + " + taken->name : ""),
       Level::series, [=](Machine& m) {
         const Value value = contents(m);
         const Value copied =
             m.make_row({{1, static_cast<int>(value.row.cells.size())}}, m.elements(value.row));
         // Appending the value taken earlier makes any change to it show in the result.
         if (!taken) return copied;
         return concatenation(m, {copied, m.lookup(taken->number).value});
       }});
  ++g.depth;
  return series(phrases);
}

Attempt comparison(Generator& g, Mode mode) {
  if (!mode->is(Kind::boolean)) return {};
  // The mode is used at once, so the palette must hold at least one that can be compared.
  const Mode compared = g.any_mode([](Mode m) { return relations_of(m) > 0; });
  if (compared->is(Kind::bits) && g.dice.one_in(3)) return bit_test(g, compared);
  const Relation relation = relations[g.dice.between(0, relations_of(compared) - 1)];
  // partly_known() may also fail, and then both operands are made as usual.
  const Attempt known = g.dice.one_in(6) ? partly_known(g, compared) : Attempt();
  const Unit left = known ? *known : any_unit(g, compared);
  const Unit right = known ? scalar_denotation(g, compared) : right_operand(g, compared);
  return dyadic(mode, left, relation.symbol, relation.priority, right, [=](Machine& m, X a, X b) {
    if (equal(m, compared, a, b)) return Value{relation.if_equal};
    if (precedes(m, compared, a, b)) return Value{relation.if_less};
    if (precedes(m, compared, b, a)) return Value{relation.if_greater};
    // Reached by unequal values without an order, such as the BITS 5 and 6 or two complex numbers
    // with equal real parts. Only /= holds on both sides, so it alone gives true.
    return Value{relation.if_less && relation.if_greater};
  });
}

Attempt short_circuit(Generator& g, Mode mode) {
  if (!mode->is(Kind::boolean)) return {};
  // The left value that decides the outcome: true for OREL, false for ANDTH.
  const bool settled_by = g.dice.one_in(2);
  const Unit left = any_unit(g, mode);
  const Unit right = any_unit(g, mode);
  // Used for its text and level only. Its elaboration would evaluate both operands, so the unit
  // returned has one of its own and needs no function here.
  const Unit written =
      dyadic(mode, left, settled_by ? "OREL" : "ANDTH", settled_by ? 2 : 3, right, nullptr);
  return Unit(mode, written.text, written.level, [=](Machine& m) {
    // The right operand runs only when the left has not settled the outcome, so its effects must
    // not be expected otherwise.
    return left(m).whole == settled_by ? Value{settled_by} : right(m);
  });
}

// Whether two slices are the same name is left open, so rows are not compared.
Attempt identity_relation(Generator& g, Mode mode) {
  if (!mode->is(Kind::boolean)) return {};
  const Mode name = g.modes.name(g.any_mode([](Mode m) { return !m->is(Kind::row); }));
  const Units names{destination(any_unit(g, name)), destination(any_unit(g, name))};
  const bool same = g.dice.one_in(2);
  const std::string text =
      at(Level{1}, names[0]) + (same ? " IS " : " ISNT ") + at(Level{1}, names[1]);
  return Unit(mode, text, Level::unit, [=](Machine& m) {
    const Values values = collaterally(m, names);
    // Names are compared, not what they refer to. For ISNT `same` is false, which turns the
    // outcome round.
    return Value{(values[0].name == values[1].name) == same};
  });
}

Attempt declared_formula(Generator& g, Mode mode) {
  for (const Symbol& symbol : g.dice.shuffled(g.visible(Role::operator_))) {
    // An operator has the mode of a procedure: `inner` is its result and `parts` are its operands.
    if (symbol.mode->inner != mode) continue;
    g.note_call();
    // Going through identifier() records the use of the operator, and finds its routine when the
    // formula runs. The text of this unit is not written.
    const Unit routine = identifier(g, symbol);
    const Unit first = any_unit(g, symbol.mode->parts[0]);
    if (symbol.mode->parts.size() == 1)
      return monadic(mode, symbol.name, first,
                     [=](Machine& m, X x) { return m.call(routine(m), {x}); });
    return dyadic(mode, first, symbol.name, symbol.priority, any_unit(g, symbol.mode->parts[1]),
                  [=](Machine& m, X a, X b) {
                    return m.call(routine(m), {a, b});
                  });
  }
  // No visible operator yields this mode.
  return {};
}

}  // namespace oracle
