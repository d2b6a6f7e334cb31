// Choice clauses: an `if` or a `switch`, whose parts all deliver into the same yield. Where a part
// that would have to deliver is left out, choosing it is a run-time fault.

#include <utility>

#include "quarvel/codegen/clauses/results.h"
#include "quarvel/codegen/clauses/translator.h"
#include "quarvel/codegen/declarations/identifiers.h"
#include "quarvel/codegen/declarations/labels.h"
#include "quarvel/codegen/modes/union_aids.h"
#include "quarvel/codegen/tracking/kept_variables.h"
#include "quarvel/codegen/tracking/proven_loops.h"

namespace vantel::codegen {
namespace {

// The run-time fault for choosing a part that was left out.
constexpr std::string_view missing_part = "A_IMP_SKIP ;";
constexpr int max_nested_last_parts = 64;

// Leaves a brace open, which `end_choice` or the jump in `last_part` closes.
void open_switch(CEmitter& e, const std::string& subject) {
  e.levels.code(concat("switch ( ", subject, " )"));
  e.levels.code("{ ");
}

// Closes one part's brace and opens the next, so a clause has one open brace however many parts it
// has.
void open_else(CEmitter& e) {
  e.levels.code("} ");
  e.levels.code("else");
  e.levels.code("{ ");
}

std::string case_label(int number) { return concat("case ", std::to_string(number), ": "); }

// `chosen` tells, for each member of the enquiry's union, whether it has its label already.
void member_label(CEmitter& e, Mode member, int number, std::vector<bool>& chosen) {
  // Member numbers count from 1, while `chosen` is indexed from 0.
  ASSERT("ccdec: invalid mode index", number >= 1 && number <= std::ssize(chosen));
  // A repeated member is reported and gets no second label, as C refuses a switch with the same
  // label twice.
  if (chosen[number - 1])
    return e.driver.diagnostics.error_message(Message::duplicate_conformity,
                                              {e.modes.mode_to_text(member)});
  chosen[number - 1] = true;
  std::string line = case_label(number);
  if (e.driver.options.verbose) line += concat("/* ", e.modes.mode_to_text(member), " */");
  e.levels.code(line);
}

// A choice of one member carries its number. A negative number means that the choice is itself a
// union, and each member that it shares with the enquiry's union gets a label: for a union of A, B
// and C, the choice of A and C writes "case 1: " and "case 3: " before one part.
void member_labels(CEmitter& e, const Uchoice& choice, Mode united, std::vector<bool>& chosen) {
  if (choice.member >= 0) return member_label(e, choice.mode, choice.member, chosen);
  int number = 0;
  for (Mode member : e.modes.member_modes(united)) {
    // Counts the members that do not match too, as the label is the position in the enquiry's
    // union.
    ++number;
    if (member_number(member, e.modes.member_modes(choice.mode)) != 0)
      member_label(e, member, number, chosen);
  }
}

}  // namespace

void ClauseTranslator::conditional_clause(Value& yield, Role role, ChoicePlace place) {
  const Value enquiry = enquiry_clause(bool_mode);
  ChoiceParts parts(e_, place);
  expect_choice_separator(SeparatorKind::then);
  e_.levels.code("if " + condition_text(enquiry_text(e_, enquiry),
                                        enquiry.flags.has(ValueFlag::assigned_value)));
  e_.levels.code("{ ");
  parts.begin_part();
  serial_clause(yield, role);
  // Each part's ways end where the clause does.
  std::vector<int> ways_out = std::exchange(ways_out_, {});

  if (reader_.at(SeparatorKind::else_)) {
    open_else(e_);
    parts.begin_part(true);
    last_part(yield, role);
    // The ways out of the THEN part go in front, in the order in which the parts are written.
    ways_out_.insert(ways_out_.begin(), ways_out.begin(), ways_out.end());
    return;
  }
  // A void clause has nothing to deliver, so without an ELSE part a false condition just runs on
  // past the closing brace.
  if (yield.mode != void_mode) {
    open_else(e_);
    put_back_before_fault(e_);
    e_.levels.code(missing_part);
    // Where the ELSE part is missing: the clause's value may be wanted only lines later.
    const Terminator* fi = reader_.current_as<Terminator>();
    e_.driver.diagnostics.warning_message(Message::implied_else_skip, {}, fi ? fi->line : 0);
  }
  end_choice();
  ways_out_ = std::move(ways_out);
}

void ClauseTranslator::case_clause(Value& yield, Role role, ChoicePlace place) {
  // A statement of a WHILE loop's body itself may be its dispatch; nothing within one is.
  const Dispatching loop = std::exchange(dispatching_, {});
  // Marks are written only for a void clause at the depth of the loop's own body while nothing
  // waits.
  const bool dispatches = loop.loop != 0 && loop.depth == serial_depth_ && place.nothing_waits &&
                          yield.mode == void_mode;
  const auto mark = [&](DispatchMark kind) {
    if (dispatches) e_.levels.code(dispatch_mark(kind, loop.loop));
  };
  const Value enquiry = enquiry_clause(int_mode);
  ChoiceParts parts(e_, place);
  expect_choice_separator(SeparatorKind::in);
  // Made before the mark is written, so that any code which making it needs stands ahead of the
  // switch's marks.
  const std::string subject = enquiry_text(e_, enquiry);
  mark(DispatchMark::dispatch);
  open_switch(e_, subject);
  int number = 0;
  do {
    mark(DispatchMark::part);
    // Parts are numbered from 1, in the order of the source.
    e_.levels.code(case_label(++number));
    parts.begin_part();
    serial_clause(yield, role);
    // Without it C would run on into the next part.
    e_.levels.code("break;");
  } while (reader_.at(SeparatorKind::in_comma));
  out_part(SeparatorKind::out, parts, yield, role, dispatches ? loop.loop : 0);
  mark(DispatchMark::end_switch);
  // A clause that was no dispatch hands the loop back, so a later one in the same body may still
  // be it. After a dispatch the loop stays cleared.
  if (!dispatches) dispatching_ = loop;
}

void ClauseTranslator::conformity_clause(Mode united, Value& yield, Role role, ChoicePlace place) {
  Value enquiry = enquiry_clause(united);
  ChoiceParts parts(e_, place);
  expect_choice_separator(SeparatorKind::conformity_in);
  // The union is kept in a temporary because it is used more than once: here for the mode that
  // chooses, and again in each specifier that declares an identifier for the value.
  open_switch(e_, e_.make_temporary(enquiry, "united object - for case conformity") + ".mode");
  std::vector<bool> chosen(e_.modes.member_modes(united).size());
  do {
    conformity_specifier(enquiry, chosen);
    parts.begin_part();
    serial_clause(yield, role);
    e_.levels.code("break;");
  } while (reader_.at(SeparatorKind::choice_comma));
  out_part(SeparatorKind::conformity_out, parts, yield, role);
}

// Reads what stands before a part: any label declarations, the choice, and the declaration if it
// has one. The labels are written before the declaration, so that its code runs only when the part
// is chosen.
void ClauseTranslator::conformity_specifier(const Value& enquiry, std::vector<bool>& chosen) {
  while (reader_.look_ahead<Labdec>()) labdec(e_, std::get<Labdec>(reader_.read_imperative()));
  const auto choice = reader_.read<Uchoice>(Message::uchoice_expected);
  member_labels(e_, choice, enquiry.mode, chosen);
  if (choice.flags.has(ClauseFlag::declares))
    ccdec(e_, reader_.read<Transiddec>(Message::transiddec_expected), enquiry, choice.member);
}

// Ends a switch, with `last_part` closing it if the part is there and `end_choice` if not. A
// missing part becomes a fault, unless the clause is void and the `skip` option is on: then no
// default is written, and a value without a label passes over the switch. `dispatching` is the
// loop whose marks are wanted, or 0 for none.
void ClauseTranslator::out_part(SeparatorKind out, ChoiceParts& parts, Value& yield, Role role,
                                int dispatching) {
  if (reader_.at(out)) {
    if (dispatching != 0) e_.levels.code(dispatch_mark(DispatchMark::part, dispatching));
    e_.levels.code("default: ");
    parts.begin_part(true);
    return last_part(yield, role);
  }
  if (yield.mode != void_mode || !e_.driver.options.skip) {
    if (dispatching != 0) e_.levels.code(dispatch_mark(DispatchMark::part, dispatching));
    e_.levels.code("default: ");
    put_back_before_fault(e_);
    e_.levels.code(missing_part);
    e_.levels.code("break;");
  }
  end_choice();
}

// An ELSE or OUT part, and the end of its clause. Each ELIF and OUSE nests in the one before, and a
// C compiler bears only so many braces: the later parts of a long chain follow their clause.
void ClauseTranslator::last_part(Value& yield, Role role) {
  if (open_last_parts_ < max_nested_last_parts) {
    // Must be asked before `serial_clause` moves the reader on from the separator. An ELSE part
    // stands in an `if`, where a `break;` would leave some outer loop or switch instead.
    const bool in_switch = !reader_.at(SeparatorKind::else_);
    ++open_last_parts_;
    serial_clause(yield, role);
    --open_last_parts_;
    if (in_switch) e_.levels.code("break;");
    return end_choice();
  }
  const std::string start = e_.driver.names.next_unique_name();
  const std::string end = e_.driver.names.next_unique_name();
  give_up_held_loop(e_);
  // The brace here closes the clause in place of `end_choice`. The last part jumps out to `start`,
  // while the earlier parts come out after the brace and jump over it to `end`. The count of open
  // parts stays at its limit, so every further part in the chain is written in this way, at no
  // greater depth.
  e_.levels.code(concat("goto ", start, "; } goto ", end, "; ", start, ": ;"));
  serial_clause(yield, role);
  // The empty statement is there because a C label must have a statement after it.
  e_.levels.code(end + ": ;");
  ways_out_.clear();
}

void ClauseTranslator::expect_choice_separator(SeparatorKind kind) const {
  if (!reader_.at(kind)) fatal_message(Message::invalid_choice_separator);
}

void ClauseTranslator::end_choice() {
  if (!reader_.current_as<Terminator>()) fatal_message(Message::invalid_choice_separator);
  e_.levels.code("} ");
}

}  // namespace vantel::codegen
