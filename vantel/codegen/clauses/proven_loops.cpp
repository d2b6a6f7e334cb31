/*
 * Writes a counted loop twice when its subscripts can be reasoned about: a copy without bound
 * checks, run if a test ahead of the loop succeeds, and a checked copy for the other case.
 * hold_counted_loop begins to hold back the loop's code, index_macro records accesses and leaves
 * marks while the body is generated, end_turn notes where a turn's code ends, and
 * write_counted_loop releases the code and resolves the marks. They share the stack e.held_loops,
 * whose entries must nest in step with the code holds of e.levels.
 */
#include "vantel/codegen/clauses/proven_loops.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "vantel/codegen/emitter.h"

namespace vantel::codegen {
namespace {

// Only the innermost held loop counts, and only at the level where it was begun. Code generated at
// another level therefore neither adds accesses to it nor gives it up.
HeldLoop* current_loop(Emitter& e) {
  if (e.held_loops.empty() || e.held_loops.back().level != e.levels.current()) return nullptr;
  return &e.held_loops.back();
}

// An identifier declared before the loop, which holds the same value at every turn.
bool is_fixed_before(const HeldLoop& loop, Decno decno, const IDINFO& id) {
  // Serials grow with each declaration, and first_declaration was the next one due when the loop
  // was held. If that was 40, an identifier numbered 39 qualifies and one numbered 40 belongs to
  // the loop.
  return is_identifier_decno(decno) && id.serial < loop.first_declaration && !id.macro &&
         !id.c_function && id.alien_text.empty();
}

// Declared ahead because sum_form and form_of call each other on nested sums.
std::optional<SubscriptForm> form_of(Emitter& e, const HeldLoop& loop, const VALUE& value);

// A denotation, whose text is the number in decimal.
std::optional<SubscriptForm> denoted_form(const VALUE& value, const Fragment& denotation) {
  const std::string& text = denotation.text;
  int number = 0;
  // The whole text must be read and must fit an int. 2147483648 is out of range for a 32-bit int,
  // so it yields no form and its access keeps the checks.
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (!value.flags.has(ValueFlag::literal) || fault != std::errc() ||
      end != text.data() + text.size())
    return {};
  return SubscriptForm{.offset = number};
}

// The standard + or - of two INTs, one of which is a constant.
std::optional<SubscriptForm> sum_form(Emitter& e, const HeldLoop& loop, const TREEOPER& tree) {
  const OperatorNumber op(tree.param);
  if (tree.op != TreeOp::dyadic_op || op.is_biop() || tree.operands.size() != 2) return {};
  const bool minus = op.dyadic() == DyadicOp::minus;
  if (!minus && op.dyadic() != DyadicOp::plus) return {};
  std::optional<SubscriptForm> left = form_of(e, loop, tree.operands[0]);
  std::optional<SubscriptForm> right = form_of(e, loop, tree.operands[1]);
  if (!left || !right) return {};
  // A form is the counter, a base text or neither, plus an offset. With neither it is a plain
  // number.
  const auto is_constant = [](const SubscriptForm& form) {
    return !form.counted && form.base.empty();
  };
  // For (i + 5) - 2 the left form is the counter with offset 5 and the right is the number 2,
  // giving the counter with offset 3.
  if (is_constant(*right)) {
    left->offset += minus ? -right->offset : right->offset;
    return left;
  }
  // 5 + i is the same as i + 5, but 5 - i would need the counter negated, which a form cannot
  // express. A sum of two parts that are not constant, such as i + n, is refused too.
  if (is_constant(*left) && !minus) {
    right->offset += left->offset;
    return right;
  }
  return {};
}

std::optional<SubscriptForm> form_of(Emitter& e, const HeldLoop& loop, const VALUE& value) {
  if (value.mode != int_mode) return {};
  if (const auto* constant = value.as<Constant>()) return SubscriptForm{.offset = constant->value};
  if (const auto* denotation = value.as<Fragment>()) return denoted_form(value, *denotation);
  if (const auto* tree = value.as<TREEOPER>()) return sum_form(e, loop, *tree);
  const auto* id = value.as<Identifier>();
  if (!id) return {};
  // The counter is recognised first because it changes at every turn and must not be taken for a
  // fixed base.
  if (id->decno == loop.counter) return SubscriptForm{.counted = true};
  const IDINFO& info = e.symbols.id_info(id->decno);
  if (info.mode != int_mode || !is_fixed_before(loop, id->decno, info)) return {};
  // The proof evaluates this C text ahead of the loop, which is right only because the identifier
  // keeps its value throughout.
  return SubscriptForm{.base = e.cfragment(value)};
}

// A row whose descriptor lies in a C variable that nothing writes after its declaration: a FLEX
// row, or a name that could be made to refer to another row, is never one.
bool is_fixed_row(Emitter& e, const HeldLoop& loop, const VALUE& row) {
  const auto* id = row.as<Identifier>();
  if (!id) return false;
  const IDINFO& info = e.symbols.id_info(id->decno);
  const auto fixed = [&](Mode mode) { return mode.ref_depth() <= 1 && e.modes.is_fixed_row(mode); };
  return fixed(row.mode) && fixed(info.mode) && is_fixed_before(loop, id->decno, info);
}

// The cast binds to the text alone, so the addition is done in A68_LINT. A negative number brings
// its own sign: n with offset -2 gives "(A68_LINT)n-2", and offset 0 adds nothing.
std::string bounded(const std::string& text, long long offset) {
  std::string sum = concat("(A68_LINT)", text);
  if (offset > 0) sum += concat('+', std::to_string(offset));
  if (offset < 0) sum += std::to_string(offset);
  return sum;
}

// The tests that make the loop's proof, each once.
std::vector<std::string> proof_tests(const HeldLoop& loop) {
  // With a step other than 1 the limit may not be reached: from 1 by 3 to 9 the turns are 1, 4 and
  // 7.
  const bool stepped = loop.step != "1";
  const std::string last =
      stepped ? call_text("A_last_turn", {loop.first, loop.step, loop.limit}) : loop.limit;
  std::vector<std::string> tests;
  const auto test = [&](const ProvedAccess& access, int dimension, const std::string& value) {
    std::string text =
        access.vector
            ? call_text("A_vector_covers", {access.descriptor + ".upb", value})
            : call_text(
                  "A_covers",
                  {concat(access.descriptor, ".dim[", std::to_string(dimension), ']'), value});
    if (std::find(tests.begin(), tests.end(), text) == tests.end())
      tests.push_back(std::move(text));
  };
  for (const ProvedAccess& access : loop.accesses) {
    for (int k = 0; k < std::ssize(access.subscripts); ++k) {
      const SubscriptForm& form = access.subscripts[k];
      // A counted subscript moves in one direction as the loop runs, so if its values at the first
      // and last turns are in bounds, so are those between. For i + 1 with i from 1 to n, that
      // means testing 1+1 and n+1. Other subscripts stay the same and need one test.
      if (form.counted) {
        test(access, k, bounded(loop.first, form.offset));
        test(access, k, bounded(last, form.offset));
      } else {
        test(access, k, bounded(form.base.empty() ? "0" : form.base, form.offset));
      }
    }
  }
  return tests;
}

// A loop with no turns reaches no element, so it passes at once, and the || keeps the bounds from
// being tested with a last turn that does not exist. There must be at least one recorded access,
// or the inner brackets would be empty. The texts of first, step and limit are repeated here, so
// evaluating them again must be harmless.
std::string proof_text(const HeldLoop& loop) {
  const std::string no_turns = loop.step == "1"
                                   ? concat(loop.first, " > ", loop.limit)
                                   : call_text("A_no_turns", {loop.first, loop.step, loop.limit});
  return concat("if ( A_PROVED(", no_turns, " || ( ", join(proof_tests(loop), " && "), " )) )");
}

// Whether the code calls anything, which could collect: a word before a bracket that is not one of
// the subscripting macros, nor C's own.
bool may_collect(std::string_view code) {
  constexpr std::string_view harmless[] = {"A_VAT",     "A_R1AT",    "A_R2AT",    "A_R3AT",
                                           "A_D1AT",    "A_D2AT",    "A_D3AT",    "A_VINDEX",
                                           "A_R1INDEX", "A_R2INDEX", "A_R3INDEX", "A_D1INDEX",
                                           "A_D2INDEX", "A_D3INDEX", "if",        "for"};
  const auto is_word = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  };
  // Steps back from each bracket over the word that touches it. A bracket with a blank or an
  // operator before it has no word and is passed over. A word not in the list counts as a call,
  // which at worst adds A_KEEP_ROW lines that were not needed.
  for (std::size_t at = code.find('('); at != std::string_view::npos; at = code.find('(', at + 1)) {
    std::size_t start = at;
    while (start > 0 && is_word(code[start - 1])) --start;
    const std::string_view word = code.substr(start, at - start);
    if (!word.empty() &&
        std::find(std::begin(harmless), std::end(harmless), word) == std::end(harmless))
      return true;
  }
  return false;
}

}  // namespace

// Must be called when the body's code is complete but the code that closes the turn is not yet
// written. The size noted here is where write_counted_loop later splits the held text.
void end_turn(Emitter& e, int loop) {
  HeldLoop* held = current_loop(e);
  if (!held || held->number != loop || held->given_up) return;
  // Any hold begun within the body has ended, so what this loop holds is the innermost.
  if (e.levels.code_holds() == held->holds)
    held->end_of_turn = e.levels.held_code_size();
  else
    held->given_up = true;
}

int hold_counted_loop(Emitter& e, Decno counter, const std::string& first, const std::string& step,
                      const std::string& limit) {
  // An enclosing loop at this level is given up, so of nested loops just the innermost is proved.
  // This must come before the push, after which current_loop would find the new loop instead.
  give_up_held_loop(e);
  // The hold begins before code_holds is read below, so the recorded count includes this loop's
  // own hold. end_turn and write_counted_loop compare against that count.
  e.levels.hold_code();
  e.held_loops.push_back({.number = ++e.loops_numbered,
                          .level = e.levels.current(),
                          .holds = e.levels.code_holds(),
                          .counter = counter,
                          .first_declaration = e.symbols.next_serial(),
                          .first = first,
                          .step = step,
                          .limit = limit});
  return e.loops_numbered;
}

// The loop stays on the stack and its code stays held. Marks already written are turned back into
// checked macros when write_counted_loop ends it.
void give_up_held_loop(Emitter& e) {
  if (HeldLoop* held = current_loop(e)) held->given_up = true;
}

void write_counted_loop(Emitter& e, int loop) {
  // Zero stands for a loop that was not held, so there is nothing to release.
  if (loop == 0) return;
  ASSERT("PROVEN LOOPS - the loop that ends is the one held last",
         current_loop(e) && current_loop(e)->number == loop &&
             e.levels.code_holds() == current_loop(e)->holds);
  const HeldLoop proved = std::move(e.held_loops.back());
  e.held_loops.pop_back();
  const std::string code = e.levels.release_code();
  // Without a usable proof the code is written once, with its checks, rather than doubled in size
  // for no gain.
  if (proved.given_up || proved.accesses.empty())
    return e.levels.put_code(without_proof_marks(code));

  e.levels.code(proof_text(proved));
  e.levels.code("{");
  // Both views point into code, which must stay alive and unchanged until they have been written.
  // The split lets the A_KEEP_ROW lines go inside the loop, after the body of each turn and before
  // the code that ends it.
  const std::string_view turn = std::string_view(code).substr(0, proved.end_of_turn);
  const std::string_view rest = std::string_view(code).substr(proved.end_of_turn);
  e.levels.put_code(with_proved_subscripts(turn, proved.number));
  if (may_collect(without_proof_marks(code))) {
    // The optimiser may reach the elements from a pointer that lies before them, so each turn
    // shows it that the row's own pointer is still needed, where a collection finds it.
    std::vector<std::string> kept;
    for (const ProvedAccess& access : proved.accesses) {
      if (std::find(kept.begin(), kept.end(), access.descriptor) != kept.end()) continue;
      kept.push_back(access.descriptor);
      e.levels.code(call_text("A_KEEP_ROW", {access.descriptor}) + ';');
    }
  }
  e.levels.put_code(with_proved_subscripts(rest, proved.number));
  e.levels.code("}");
  e.levels.code("else");
  e.levels.code("{");
  e.levels.put_code(without_proof_marks(code));
  e.levels.code("}");
}

// Gives the macro to use for one subscripted row: the checked one unchanged, or a marked one if
// the access can join the proof. The subscripts must come in the order of the dimensions, since
// proof_tests uses their positions as indexes into the descriptor.
std::string index_macro(Emitter& e, const VALUE& row, std::span<const VALUE> subscripts,
                        const std::string& descriptor, const std::string& macro) {
  HeldLoop* loop = current_loop(e);
  if (!loop || loop->given_up || !is_fixed_row(e, *loop, row)) return macro;
  ProvedAccess access{.descriptor = descriptor, .vector = e.modes.is_any_vector(row.mode)};
  for (const VALUE& subscript : subscripts) {
    std::optional<SubscriptForm> form = form_of(e, *loop, subscript);
    // One subscript without a form keeps the checks for the whole access. Nothing has been
    // recorded by then, as the access joins the loop after all its subscripts have passed.
    if (!form) return macro;
    access.subscripts.push_back(std::move(*form));
  }
  loop->accesses.push_back(std::move(access));
  constexpr std::string_view checked = "INDEX";
  ASSERT("index macro ends in INDEX", macro.ends_with(checked));
  // A_R2INDEX becomes A_R2 followed by the mark, which carries the loop's number so that
  // write_counted_loop can resolve the marks of that loop.
  return concat(macro.substr(0, macro.size() - checked.size()), proof_mark(loop->number));
}

}  // namespace vantel::codegen
