/*
 * Reads one unit, or finds that the phrase is a declaration, by taking actions from the parser one
 * at a time and looking each up in a table of member functions. Identifiers, jumps and generators
 * put their code at once and leave a value on values_; formulas and most ends of a unit take
 * values off again. Operators wait on a stack of their own until their operands are complete. An
 * end action or a declaration fills phrase_, which stops the loop in run, so a UnitParser serves
 * for one phrase.
 */
#include "quarvel/frontend/parser/unit/unit_parser.h"

#include "quarvel/frontend/coercion/finalise.h"
#include "quarvel/frontend/interface/used_modules.h"
#include "quarvel/frontend/made_routines/generator_routines.h"
#include "quarvel/frontend/parser/declarer_parser.h"
#include "quarvel/frontend/parser/format_parser.h"
#include "quarvel/frontend/parser/look_ahead.h"
#include "quarvel/frontend/parser/range/range_parser.h"

namespace vantel::frontend {
namespace {

// A DeclarationStart makes get_if give null, so callers that can use nothing but a unit pass
// through need here.
UnitValue unit_of(Parser& p, Phrase phrase) {
  return std::move(p.need(std::get_if<UnitValue>(&phrase)));
}

}  // namespace

Phrase parse_phrase(Parser& p) { return UnitParser(p, fault_mode).run(); }

UnitValue parse_unit(Parser& p, Mode target) { return unit_of(p, UnitParser(p, target).run()); }

// The enquiry starts out in last_, where enquiry() looks for it, so the parts that follow join it
// as if this parser had read it.
UnitValue parse_choice(Parser& p, UnitValue enquiry) {
  return unit_of(p, UnitParser(p, fault_mode, std::move(enquiry)).run());
}

UnitParser::UnitParser(Parser& p, Mode target, UnitValue last)
    : p_(p), c_(p.c), target_(target), nesting_(p), last_(std::move(last)) {}

Phrase UnitParser::run() {
  while (!phrase_) perform(UnitAction{p_.next_action(ReadingMode::unit)});
  return std::move(*phrase_);
}

// clang-format off
#define ACTION(name, handler) {UnitAction::name, &UnitParser::handler},
#define ACTION_FROM(name, number, handler) ACTION(name, handler)
constexpr ActionTable<UnitParser> UnitParser::actions_ = action_table<UnitParser, UnitAction>({
#include "quarvel/frontend/syntax/unit_actions.def"
}, &UnitParser::not_mine);
// clang-format on

void UnitParser::begin() {
  if (!p_.at(Symbol::open)) return;
  c_.out.put(Marker::position);
  classify_phrase(p_);
}

// That of a string or an enclosed clause, whose code goes one stream up.
void UnitParser::raise_stream() { c_.out.raise(); }

// Or nothing, if "PROC name" begins a declaration.
void UnitParser::leading_declarer() {
  if (const std::optional<Declarer> declarer = parse_leading_declarer(p_)) {
    declarer_ = *declarer;
  } else {
    // Filling phrase_ ends the loop, and the caller gets a DeclarationStart with an empty
    // declarer.
    phrase_ = DeclarationStart{};
  }
}

void UnitParser::take_declarer() { declarer_ = p_.ahead_declarer; }

void UnitParser::no_declarer() { declarer_ = {{void_mode}}; }

void UnitParser::declaration() { phrase_ = DeclarationStart{declarer_, heap_}; }

// What the unit has allocated on the stack matters to the next separator, which for the last unit
// of a clause is one of the range outside.
void UnitParser::end_phrase() {
  last_ = p_.pop(values_);
  if (p_.at(Symbol::semicolon) || p_.at(Symbol::bold_od) || p_.at(Symbol::bold_keep)) {
    coerce_collateral(c_, last_, void_mode);
  } else {
    unshare_value(last_);
  }

  Range& range = c_.range();
  if (p_.at(Symbol::semicolon)) {
    range.flags |= range.separator_flags;
  } else if (!range.separator_flags.empty()) {
    range.flags |= ClauseFlag::holds_rows;
    // The flags climb one range at a time: the unit outside finds them among its own
    // separator_flags when it ends, and hands them on again unless a semicolon follows it.
    range.outer->separator_flags |= range.separator_flags;
  }
  end_unit();
}

void UnitParser::end_coerced() {
  last_ = p_.pop(values_);
  coerce_collateral(c_, last_, target_);
  end_unit();
}

void UnitParser::end_choice() {
  unshare_value(last_);
  end_unit();
}

void UnitParser::end_format() {
  last_.end = p_.reader.previous_place();
  end_unit();
}

// Comes last in every ending, since the mark has to follow whatever code the coercion of last_ has
// put.
void UnitParser::end_unit() {
  c_.out.put(Marker::position);
  phrase_ = std::move(last_);
}

void UnitParser::identifier() {
  const DeclaredIdentifier& entry = identify(c_, p_.reader.tag(), p_.reader.tag_place());
  c_.out.load(entry.declaration_number);
  // Numbers from library_base up count as imported, and so do those from no_declaration to
  // last_imported; the ones between do not.
  const bool imported =
      entry.declaration_number >= library_base ||
      (entry.declaration_number >= no_declaration && entry.declaration_number <= p_.last_imported);
  if (c_.at_decs_level && imported) {
    // The symbol after the name has been read by now, so the report is set back to the name.
    const Reporter::Placed at_name(c_.reporter, p_.reader.tag_place());
    check_kept_mode(c_, entry.mode);
  }
  c_.scopes.propagate_max(entry.level, entry.lifetime);
  push(entry.mode ? entry.mode : fault_mode);
}

void UnitParser::jump() {
  const int label = label_named(c_, p_.expected_name()).label;
  // try_emplace keeps the place of the first jump to a label; later jumps leave it alone.
  c_.first_jumps.try_emplace(label, p_.reader.tag_place());
  c_.out.put(LoadLabel{label});
  push(jump_mode);
}

void UnitParser::heap() { heap_ = true; }

void UnitParser::generator() {
  if (declarer_.bounds == Bounds::formal) c_.reporter.report(Message::bounds_required_in_generator);
  // The exchange clears heap_, so a second generator in the same unit is local unless HEAP is read
  // again.
  const Storage storage = std::exchange(heap_, false) ? Storage::heap : Storage::local;
  if (storage == Storage::local) c_.range().flags |= ClauseFlag::local_generator;

  const Shape& shape = declarer_.shape;
  if (shape.generator) call_generator(c_, shape.mode, storage);
  c_.out.generator(shape.generator ? TreeOp::generator_of_value : TreeOp::static_generator,
                   shape.mode.ref(), storage);
  push(shape.mode.ref(), ClauseFlag::uncalled_when_voided);
}

void UnitParser::void_clause() {
  parse_range(p_);
  push(void_mode);
}

void UnitParser::format_text() { parse_format(p_); }

void UnitParser::read_routine_text(Mode result) {
  values_.push_back(std::move(parse_range(p_, {.routine_result = result}).front()));
}

void UnitParser::typed_routine_text() {
  if (declarer_.bounds == Bounds::actual) c_.reporter.report(Message::bounds_in_result_mode);
  read_routine_text(c_.modes.normalise_mode(declarer_.shape.mode));
}

void UnitParser::routine_body() {
  if (top().is_composite() && !top().is_display())
    p_.need(c_.range().routine).routine.flags |= RoutineFlag::body_is_clause;
}

void UnitParser::monadic_operator() { operators_.push_back({p_.reader.word().op, false, here()}); }

void UnitParser::dyadic_operator() {
  c_.out.raise();
  operators_.push_back({p_.reader.word().op, true, here()});
}

// Two operands become one blank value, as a formula would leave one, so the stack keeps its depth.
// Nothing is taken from operators_.
void UnitParser::unknown_operator() {
  p_.pop(values_);
  top() = {};
}

// The right operand lies on top, so it is popped before the left. With a, b, c on values_ and -, *
// on operators_, the first call joins b and c by * and pushes the result; the second takes that as
// the right operand of - and a as the left.
void UnitParser::formula() {
  const PendingOperator op = p_.pop(operators_);
  const Reporter::Placed placed(c_.reporter, op.place);
  UnitValue right = p_.pop(values_);
  push(op.dyadic ? apply_dyadic(c_, op.symbol, p_.pop(values_), std::move(right))
                 : apply_monadic(c_, op.symbol, std::move(right)));
}

}  // namespace vantel::frontend
