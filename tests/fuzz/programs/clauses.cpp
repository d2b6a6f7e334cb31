// Closed clauses, choice clauses and forward jumps.

#include <algorithm>

#include "tests/fuzz/programs/generator.h"

namespace oracle {
namespace {

// A choice clause is one range, so what its enquiry declares holds in all its parts.
Unit choice(Generator& g, const std::string& bold, const std::string& brief, const Unit& enquiry,
            const Units& parts, const std::function<Value(Machine&, const Value&)>& choose) {
  // The enquiry runs inside the range opened below, so its declarations are still bound when the
  // chosen part runs.
  const Action chosen = [=](Machine& m) { return choose(m, enquiry(m)); };
  Unit whole = clause(g.dice.one_in(2) ? bold : brief, parts,
                      [=](Machine& m) { return m.in_range(chosen); });
  // `clause` is handed only the parts, so the names of an enquiry that is a series are counted
  // here.
  whole.has_own_names |= enquiry.level == Level::series;
  return whole;
}

// The last of `parts` must be the OUT part, and `in_part` the text of all the others.
Unit case_choice(Generator& g, const Unit& enquiry, const std::string& in_part, const Units& parts,
                 const std::function<Value(Machine&, const Value&)>& choose) {
  const std::string out = parts.back().text;
  return choice(g, "CASE " + enquiry.text + " IN " + in_part + " OUT " + out + " ESAC",
                "(" + enquiry.text + " | " + in_part + " | " + out + ")", enquiry, parts, choose);
}

// Its declarations stay in scope.
Unit enquiry_clause(Generator& g, const std::function<Unit()>& last) {
  // The condition is the count: true asks for one phrase, false for none. `last` is called
  // afterwards, so its unit may use what the phrase declares.
  Units phrases = some_phrases(g, g.depth > 0 && g.dice.one_in(5));
  phrases.push_back(enclosed(operand(last())));
  return sequence(phrases);
}

Unit jump(Generator& g, Mode mode, const Symbol& label) {
  g.use(label);
  // The jump carries the address of the label's binding, by which a clause that catches it can
  // tell its own label from an outer one.
  return needing(Context::strong,
                 {mode, "GOTO " + label.name, Level::unit,
                  [=](Machine& m) -> Value { throw Jump{&m.lookup(label.number)}; }});
}

// Its identifier is in scope for its unit.
struct Specified {
  Mode mode;
  Symbol symbol;
  Unit unit;
};

Specified specified(Generator& g, Mode member, Mode mode) {
  const Scope scope(g);
  const Symbol symbol = g.symbols.emplace_back(g.new_symbol(Role::identifier, member));
  Unit unit = branch(g, mode);
  // The identifier is bound by the clause that picks the unit, not within the unit, so the flag is
  // set by hand.
  unit.has_own_names = true;
  return {member, symbol, unit};
}

// Some of the members, perhaps gathered into a smaller union.
std::vector<Mode> members_to_test(Generator& g, Mode united) {
  std::vector<Mode> members = united->parts;
  const Mode smaller = g.any_mode([&](Mode m) { return is_part_of_union(m, united); });
  if (smaller && g.dice.one_in(2)) {
    // With members A, B and C and a smaller union of A and B, this leaves C and that union, so no
    // member is tested twice.
    for (Mode member : smaller->parts) std::erase(members, member);
    members.push_back(smaller);
  }
  members = g.dice.shuffled(members);
  // A member dropped here goes to the OUT part. One test is left at least.
  if (members.size() > 1 && g.dice.one_in(2)) members.pop_back();
  return members;
}

}  // namespace

// Opens no scope of its own: what the phrases declare stays visible to whatever the caller makes
// next.
Units some_phrases(Generator& g, int count) {
  Units phrases;
  for (; count > 0; --count) phrases.push_back(g.dice.one_in(2) ? declaration(g) : statement(g));
  return phrases;
}

Unit branch(Generator& g, Mode mode) {
  const Scope scope(g);
  Units phrases = some_phrases(g, g.depth > 0 && g.dice.one_in(3) ? g.dice.between(1, 2) : 0);
  phrases.push_back(any_unit(g, mode));
  return series(phrases);
}

Attempt closed_clause(Generator& g, Mode mode) {
  const Scope scope(g);
  Units phrases = some_phrases(g, g.dice.between(1, 3));
  phrases.push_back(any_unit(g, mode));
  const Unit body = series(phrases);
  return g.dice.one_in(2) ? body : clause("BEGIN " + body.text + " END", {body}, body);
}

// Without `otherwise` a false enquiry yields an empty value, so callers leave it out only where
// the mode is none.
Unit conditional(Generator& g, const Unit& enquiry, const Unit& then, const Attempt& otherwise) {
  Units parts{then};
  std::string bold = "IF " + enquiry.text + " THEN " + then.text;
  std::string brief = "(" + enquiry.text + " | " + then.text;
  if (otherwise) {
    parts.push_back(*otherwise);
    bold += " ELSE " + otherwise->text;
    brief += " | " + otherwise->text;
  }
  return choice(g, bold + " FI", brief + ")", enquiry, parts, [=](Machine& m, const Value& holds) {
    return holds.whole ? then(m) : otherwise ? (*otherwise)(m) : Value{};
  });
}

Attempt conditional_clause(Generator& g, Mode mode) {
  const Scope scope(g);
  const Unit enquiry = enquiry_clause(g, [&] { return any_unit(g, g.modes.boolean()); });
  const Unit then = branch(g, mode);
  if (mode->is(Kind::none) && g.dice.one_in(2)) return conditional(g, enquiry, then, {});
  if (g.depth < 1 || !g.dice.one_in(4)) return conditional(g, enquiry, then, branch(g, mode));

  // The lower depth bounds the chain, since a call at depth zero returns above. It is restored for
  // the caller's later units.
  --g.depth;
  const Unit rest = *conditional_clause(g, mode);
  ++g.depth;
  Unit chain = conditional(g, enquiry, then, rest);
  // The inner clause's closing FI or bracket serves the whole chain: "IF b THEN y FI" becomes "IF
  // a THEN x ELIF b THEN y FI", and "(b | y)" becomes "(a | x |: b | y)". Only the text is
  // replaced; the action is still that of the nested conditional.
  chain.text = rest.text.starts_with("IF")
                   ? "IF " + enquiry.text + " THEN " + then.text + " EL" + rest.text
                   : "(" + enquiry.text + " | " + then.text + " |: " + rest.text.substr(1);
  return chain;
}

Attempt case_clause(Generator& g, Mode mode) {
  const Scope scope(g);
  const int count = g.dice.between(2, 3);
  // The range goes one past the parts at either end, so that the OUT part is reached too.
  const Unit enquiry = enquiry_clause(g, [&] { return int_between(g, 0, count + 1); });
  Units parts;
  while (std::ssize(parts) < count) parts.push_back(any_unit(g, mode));
  // Listed before the OUT part is added, which must not appear among the numbered ones.
  const std::string in_part = listed(parts);
  parts.push_back(branch(g, mode));
  return case_choice(g, enquiry, in_part, parts, [=](Machine& m, const Value& number) {
    // With a count of 3, the numbers 1 to 3 pick indices 0 to 2, while 0 and 4 pick index 3, the
    // OUT part.
    return parts[number.whole >= 1 && number.whole <= count ? number.whole - 1 : count](m);
  });
}

Attempt conformity_clause(Generator& g, Mode mode) {
  const Mode united = g.any_mode([](Mode m) { return m->is(Kind::united); });
  if (!united) return {};
  const Scope scope(g);
  const Unit enquiry = enquiry_clause(g, [&] { return any_unit(g, united); });
  std::vector<Specified> cases;
  std::vector<std::string> texts;
  Units parts;
  for (Mode member : members_to_test(g, united)) {
    // The reference points into a growing vector, so it is good only until the next round adds a
    // case.
    const Specified& part = cases.emplace_back(specified(g, member, mode));
    texts.push_back("(" + formal(member) + " " + part.symbol.name +
                    "): " + at(Level::unit, part.unit));
    parts.push_back(part.unit);
  }
  const Unit out = parts.emplace_back(branch(g, mode));
  return case_choice(g, enquiry, join(texts, ", "), parts, [=](Machine& m, const Value& value) {
    for (const Specified& part : cases) {
      // A smaller union matches any of its members and its identifier gets the united value whole;
      // a plain member must match exactly and gets the value inside.
      const bool gathers = part.mode->is(Kind::united);
      if (gathers ? !std::ranges::count(part.mode->parts, value.member) : part.mode != value.member)
        continue;
      m.bind(part.symbol.number, gathers ? value : value.parts[0]);
      return part.unit(m);
    }
    return out(m);
  });
}

// The part before the label either ends in a completer or runs on into the rest.
Attempt labelled_clause(Generator& g, Mode mode) {
  const Symbol label = g.new_symbol(Role::label, g.modes.none());
  const bool completes = g.dice.one_in(2);
  const Unit first = [&] {
    const Scope scope(g);
    // The label is visible only while the first part is made, so jumps to it go forward and cannot
    // form a loop. Nor can the rest use names whose declarations a jump may have skipped.
    g.symbols.push_back(label);
    Units phrases = some_phrases(g, g.dice.between(1, 3));
    // Before a completer the last unit yields the clause's value, so it needs the mode; otherwise
    // its yield is dropped.
    phrases.push_back(completes ? enclosed(any_unit(g, mode)) : enclosed(statement(g)));
    return sequence(phrases);
  }();
  const Unit rest = any_unit(g, mode);

  const Action run = [=](Machine& m) {
    // The address of this binding marks this run of the clause; a jump to any other label is
    // passed on outwards.
    const Binding* const here = &m.bind(label.number, {});
    try {
      const Value yield = first(m);
      if (completes) return yield;
    } catch (const Jump& jump) {
      if (jump.label != here) throw;
    }
    // Reached by a jump or by running on, and outside the try, so jumps from the rest are not
    // caught here.
    return rest(m);
  };
  const std::string text = "(" + first.text + (completes ? " EXIT " : "; ") + label.name + ": " +
                           at(Level::unit, rest) + ")";
  // With a completer either part may yield the value, without one only the rest.
  Unit whole = clause(text, completes ? Units{first, rest} : Units{rest},
                      [=](Machine& m) { return m.in_range(run); });
  whole.has_own_names = true;
  return whole;
}

// A clause of INT that first makes a row of one element on the heap, whose bound may leave for the
// clause's own label. Within a bound, the generator of the outer row must then be ready for a jump
// from that of the inner one.
Unit left_for_own_label(Generator& g, const Unit& rest) {
  const Symbol label = g.new_symbol(Role::label, g.modes.none());
  const Mode integer = g.modes.integer();
  const Unit inner_bound = [&] {
    const Scope scope(g);
    g.symbols.push_back(label);
    const Unit enquiry = enclosed(operand(any_unit(g, g.modes.boolean())));
    // A true enquiry leaves for the label; a false one gives the bound 1, which fits the single
    // element.
    return conditional(g, enquiry, jump(g, integer, label), int_denotation(g, 1));
  }();

  const Action run = [=](Machine& m) {
    const Binding* const here = &m.bind(label.number, {});
    try {
      // Nothing reads the heap row later, so the model runs only its bound, for the effects and
      // the possible jump. Either way the rest follows.
      inner_bound(m);
    } catch (const Jump& jump) {
      if (jump.label != here) throw;
    }
    return rest(m);
  };
  const std::string text = "(HEAP [" + at(Level::unit, inner_bound) + "] INT := 1; " + label.name +
                           ": " + at(Level::unit, rest) + ")";
  Unit whole = clause(text, {rest}, [=](Machine& m) { return m.in_range(run); });
  whole.has_own_names = true;
  return whole;
}

// A jump that is wanted as a procedure would become that procedure's body.
Attempt conditional_jump(Generator& g, Mode mode) {
  const std::vector<Symbol> labels = g.visible(Role::label);
  // With no label in scope there is nowhere to jump.
  if (labels.empty() || mode->is_implicit_call()) return {};
  const Unit leave = jump(g, mode, g.dice.pick(labels));
  const Unit enquiry = enclosed(operand(any_unit(g, g.modes.boolean())));
  // Where no value is wanted, a false enquiry simply runs on. Otherwise the other branch must
  // yield one, and the jump may stand in either place.
  if (mode->is(Kind::none)) return conditional(g, enquiry, leave, {});
  const Unit stay = any_unit(g, mode);
  return g.dice.one_in(2) ? conditional(g, enquiry, leave, stay)
                          : conditional(g, enquiry, stay, leave);
}

}  // namespace oracle
