/*
 * Descends through a module's imperatives and writes C as it goes. A phrase reads until a
 * separator or terminator, sends each starter to enclosed_clause and the rest to operand, and lets
 * end_phrase deal with what is left on the stack. Clauses call phrase again for their parts,
 * handing down the yield that is to receive the value. Beside this runs the record of loop tests
 * and of ways out of loop bodies, which phrases and clauses pass on through ways_out_.
 */
#include "quarvel/codegen/clauses/translator.h"

#include <optional>
#include <utility>

#include "quarvel/codegen/clauses/code_insert.h"
#include "quarvel/codegen/clauses/frames.h"
#include "quarvel/codegen/clauses/results.h"
#include "quarvel/codegen/declarations/identifiers.h"
#include "quarvel/codegen/declarations/labels.h"
#include "quarvel/codegen/declarations/loads.h"
#include "quarvel/codegen/operators/evaluation.h"
#include "quarvel/codegen/tracking/proven_loops.h"
#include "quarvel/driver/records/match.h"

namespace vantel::codegen {
namespace {

// Where element `number` of a display goes, within the place of the whole.
std::string element_place(const CEmitter& e, Mode display, const std::string& whole, int number) {
  if (display == void_mode) return "";
  if (e.modes.is_struct(display)) return concat(whole, '.', e.modes.field_c_name(display, number));
  // Elements are numbered from 1 but C rows from 0, so element 3 of a row in t goes to t.data[2].
  return concat(whole, ".data[", std::to_string(number - 1), ']');
}

}  // namespace

void ClauseTranslator::module() {
  if (!e_.driver.module.is_decs()) return program();
  decs_initialiser_head(e_, keep_list_);
  Value nothing = unplaced_yield(void_mode);
  // The outermost role makes declaration look each identifier up in the keep list.
  serial_clause(nothing, Role::outermost);
  decs_initialiser_end(e_, keep_list_);
}

void ClauseTranslator::program() {
  if (const Transiddec* prelude = reader_.look_ahead<Transiddec>()) {
    ASSERT("dummy dec", prelude->type == DeclarationType::dummy);
    // The pointer leads into the reader's look-ahead, which the next read empties, so the
    // declaration is made before reading on.
    transiddec(e_, *prelude);
    reader_.read_imperative();
  }
  // This only looks ahead, so phrase below still reads the same imperative as its first.
  const Routine* routine = reader_.look_ahead<Routine>();
  if (routine && routine->name == message_text(Message::word_anonymous))
    fatal_message(Message::proc_modules_not_supported);

  main_program_head(e_, keep_list_);
  Value nothing = unplaced_yield(void_mode);
  phrase(nothing);
  main_program_end(e_);
}

void ClauseTranslator::phrase(Value& yield, Role role) {
  // Phrases inside the right operand of an ANDTH or OREL have a depth above 0 and are not counted.
  if (test_ && test_->depth == 0) ++test_->phrases;
  // A phrase with nothing in it, as the one that a loop's body may end with, ends no way.
  std::vector<int> ways_before = std::exchange(ways_out_, {});
  OperandStack stack;
  // Those of the one IF or closed clause that is all of the phrase, where each of its ways ends.
  std::vector<int> ways_out;
  bool first = true;
  while (true) {
    reader_.read_imperative();
    if (reader_.current_as<Separator>() || reader_.current_as<Terminator>()) break;
    if (const Starter* starter = reader_.current_as<Starter>()) {
      if (test_) test_->plain = false;
      const bool passes_ways_on =
          first && (starter->kind == StarterKind::if_ || starter->kind == StarterKind::begin);
      enclosed_clause(*starter, stack, yield, role);
      ways_out = passes_ways_on ? std::exchange(ways_out_, {}) : std::vector<int>{};
      ways_out_.clear();
      // Once a clause has been part of the phrase, its value is no longer handed back as bare
      // text; end_phrase assigns it to the yield's place.
      if (role == Role::opens_enquiry) role = Role::ordinary;
    } else {
      // What a voided clause leaves follows its ways.
      const ApplyOperation* operation = reader_.current_as<ApplyOperation>();
      if (!operation || operation->op != TreeOp::voiding) ways_out.clear();
      operand(stack, role);
    }
    first = false;
  }
  end_phrase(stack, yield, role);
  // Without this, an empty last phrase would wipe out the ways noted by the phrase before it.
  if (first) ways_out_ = std::move(ways_before);
  if (!ways_out.empty()) ways_out_ = std::move(ways_out);
}

// The stack is empty after a declaration, or after a clause that has filled the yield itself.
void ClauseTranslator::end_phrase(OperandStack& stack, Value& yield, Role role) {
  if (test_ && test_->plain) {
    // The value is noted here because the evaluation below empties the stack. A plain test has
    // exactly one value in each phrase; none or several makes it not plain.
    if (stack.size() == 1)
      note_test_value(e_, *test_, stack.top());
    else
      test_->plain = false;
  }
  if (stack.empty()) return;
  // A semicolon discards the value whatever the yield, so this comes before the enquiry case: an
  // enquiry's first phrase hands back text only if nothing follows it.
  if (reader_.at(SeparatorKind::semi)) return evaluate_no_result(e_, stack);
  if (role == Role::opens_enquiry) return evaluate_simple_enquiry(e_, stack, yield);
  // A statement that ends its serial clause may end a way through a loop's body.
  const bool may_leave = !test_ && !leaving_.empty() && yield.mode == void_mode &&
                         stack.size() == 1 && falsifies(e_, leaving_.back(), stack.top());
  evaluate_result(e_, stack, yield);
  if (!may_leave) return;
  // The number is raised first, so marks start at 1 and the one written matches the one noted.
  ways_out_ = {++leaving_marks_};
  e_.levels.code(leaving_mark(leaving_marks_));
}

void ClauseTranslator::operand(OperandStack& stack, Role role) {
  // A test that declares, or holds a routine text or a CODE insert, may do more than read.
  if (test_ && (reader_.current_as<Transiddec>() || reader_.current_as<Routine>() ||
                reader_.current_as<Labdec>() || reader_.current_as<LoadCode>()))
    test_->plain = false;
  match(
      reader_.current(),  //
      [&](const ApplyOperation& operation) { stack.build_tree_operator(operation); },
      [&](const Transiddec& declared) { declaration(declared, stack, role); },
      [&](const Routine& routine) { routine_text(routine, stack); },
      [&](const Labdec& label) { labdec(e_, label); },
      [&](const LoadCode& code) {
        // The parameters leave the stack before holding begins, and the result takes their place
        // on it.
        std::vector<Value> parameters = stack.pop(code.parameters);
        hold_statements(e_);
        Value result = code_insert(e_, code, parameters);
        stack.push(held_clause(e_, std::move(result)));
      },
      [&](const Warn& warn) {
        if (warn.what == Warning::andth || warn.what == Warning::orel)
          short_circuit(warn.what, stack.top());
      },
      [](const Uchoice&) { fatal_message(Message::unexpected_uchoice); },
      [&](const auto& other) {
        // An imperative is a load if load_value accepts its type; another kind that has no case
        // above ends the run.
        if constexpr (requires { load_value(e_, other); })
          stack.push(load_value(e_, other));
        else
          fail_assertion("invalid imperative in 'phrase'");
      });
}

void ClauseTranslator::declaration(const Transiddec& declared, OperandStack& stack, Role role) {
  const KeptLink* kept =
      role == Role::outermost ? keep_list_.find(declared.declaration_number) : nullptr;
  if (!has_initial_value(declared.type)) return transiddec(e_, declared, nullptr, kept);
  // The generator is looked for while the initial value is still on the stack, since
  // evaluate_phrase empties it. It is noted only after transiddec has declared the identifier.
  const std::optional<DeclarationNumber> generator = constant_generator(e_, stack.top());
  const Value value = evaluate_phrase(e_, stack);
  transiddec(e_, declared, &value, kept);
  if (generator) note_generated_row(e_, declared.declaration_number, *generator);
}

// The left operand's temporary is the yield of the right one, and so ends up with the result.
void ClauseTranslator::short_circuit(Warning what, Value& left) {
  // Only the operands of ANDTHs at the top of a loop's test are its conjuncts.
  if (test_ && (what == Warning::orel || test_->depth > 0)) test_->plain = false;
  if (test_ && test_->plain) {
    note_test_value(e_, *test_, left);
    ++test_->conjunctions;
  }
  hold_statements(e_);
  std::optional<Conjunction> conjunction;
  if (what == Warning::andth) conjunction.emplace(e_);
  evaluate_into_temporary(e_, left, "optbool result");
  // For a ANDTH b with temporary t, this gives t = a; if ( t ) { t = b; }. When a is false, b is
  // skipped and t is already the answer. OREL tests ! t instead.
  e_.levels.code(concat(what == Warning::orel ? "if ( ! " : "if ( ", e_.cfragment(left), " )"));
  e_.levels.code("{");
  if (test_) ++test_->depth;
  // This inner phrase reads the right operand up to its own end mark; the phrase around it then
  // goes on with the imperative after that mark.
  phrase(left);
  if (test_) --test_->depth;
  e_.levels.code("}");
  left = held_clause(e_, std::move(left));
  if (conjunction) conjunction->close(left);
}

void ClauseTranslator::serial_clause(Value& yield, Role role) {
  const Levels::Repetition after_labels(e_.levels, false);
  // The destructor lowers the count on each way out, including an exception thrown by a load.
  struct Depth {
    int& depth;
    explicit Depth(int& serial_depth) : depth(++serial_depth) {}
    ~Depth() { --depth; }
  } const depth(serial_depth_);
  std::optional<std::string> end_label;
  ways_out_.clear();
  while (true) {
    // Each phrase gets the same yield, but one that ends in a semicolon is voided. Those before an
    // EXIT, and the last, fill it.
    phrase(yield, role);
    if (reader_.at(SeparatorKind::exit)) {
      // One label serves the whole clause, and its name is taken only when the first EXIT turns
      // up.
      if (!end_label) end_label = e_.driver.names.next_unique_name();
      give_up_held_loop(e_);
      e_.levels.code(concat("goto ", *end_label, ';'));
    } else if (!reader_.at(SeparatorKind::semi)) {
      break;
    }
  }
  if (!end_label) return;
  // A C label needs a statement after it, hence the empty one. The gotos arrive here without
  // passing through the last phrase, so the ways noted by that phrase do not hold for the clause.
  e_.levels.code(*end_label + ": ;");
  ways_out_.clear();
}

Value ClauseTranslator::enquiry_clause(Mode mode) {
  Value enquiry = unplaced_yield(mode);
  // In x > 0 alone the yield becomes the text itself. In a; x > 0 the first phrase is voided, and
  // the second assigns to a temporary.
  phrase(enquiry, Role::opens_enquiry);
  while (reader_.at(SeparatorKind::semi)) phrase(enquiry);
  ASSERT("exit not permitted in <enquiry clause>", !reader_.at(SeparatorKind::exit));
  return enquiry;
}

// The starter is taken by value because the caller's copy is the reader's current imperative,
// which is overwritten as soon as the clause is read.
void ClauseTranslator::enclosed_clause(Starter starter, OperandStack& stack, Value& yield,
                                       Role role) {
  const Symbols::Scope scope(e_.symbols);
  if (starter.kind == StarterKind::for_) return for_loop(starter, stack);
  if (starter.kind == StarterKind::forall) return forall_loop(starter, stack);

  const bool for_routine = role == Role::routine_result || role == Role::routine_clause;
  // A clause that shares the yield writes straight into it and leaves nothing on the stack. A
  // collateral clause does not share when it is the routine's result, even if its mode comes from
  // the surroundings; another clause in the routine_clause role does.
  const bool shares_yield =
      starter.kind == StarterKind::collateral_begin
          ? starter.mode.of_surrounding_clause && !for_routine
          : starter.mode.of_surrounding_clause || role == Role::routine_clause;
  const bool nothing_waits = stack.empty();
  if (shares_yield)
    return valued_clause(starter, yield, for_routine ? Role::routine_result : Role::ordinary,
                         {.nothing_waits = nothing_waits});

  // Here the clause gets a yield of its own, and its place is pushed as an operand for the phrase
  // to go on with.
  Value own_yield = unplaced_yield(starter.result_mode());
  hold_statements(e_);
  valued_clause(starter, own_yield, Role::ordinary,
                {.own_hold = true, .nothing_waits = nothing_waits});
  stack.push(held_clause(e_, std::move(own_yield)));
}

void ClauseTranslator::valued_clause(const Starter& starter, Value& yield, Role role,
                                     ChoicePlace place) {
  switch (starter.kind) {
    case StarterKind::if_: return conditional_clause(yield, role, place);
    case StarterKind::case_: return case_clause(yield, role, place);
    case StarterKind::conformity_case:
      return conformity_clause(starter.mode.mode, yield, role, place);
    case StarterKind::collateral_begin: return collateral_clause(starter, yield);
    case StarterKind::begin:
      e_.levels.code("{ ");
      serial_clause(yield, role);
      return e_.levels.code("} ");
    case StarterKind::routine:
    case StarterKind::decs:
    case StarterKind::for_:
    case StarterKind::forall: break;
  }
  // Loops never get this far, as enclosed_clause has already dealt with them.
  fail_assertion("invalid imperative in 'phrase'");
}

void ClauseTranslator::collateral_clause(const Starter& starter, Value& yield) {
  const Mode display = starter.result_mode();
  ASSERT("compiler: collateral clause result is neither struct nor istruct nor void",
         display == void_mode || e_.modes.is_struct(display) || e_.modes.is_istruct(display));
  const std::string whole =
      yield.mode == void_mode ? "" : place_of(e_, yield, "collateral clause result");
  // Each element is a phrase whose yield is already placed, so its value is assigned directly into
  // the whole and no temporary for the element is needed.
  const auto element = [&](Mode mode, int number) {
    Value place = fragment(mode, no_flags, element_place(e_, display, whole, number));
    phrase(place);
  };

  element(starter.mode.mode, 1);
  // After each element the mark that ended it is current. The element's number comes from the
  // comma rather than from a count kept here.
  while (const Separator* comma = reader_.current_as<Separator>()) {
    ASSERT("fn OF s = coll comma fn", comma->kind == SeparatorKind::collateral_comma);
    element(comma->mode.mode, comma->param);
  }
  ASSERT("fn OF t = end coll fn", reader_.at(TerminatorKind::collateral_end));
}

}  // namespace vantel::codegen
