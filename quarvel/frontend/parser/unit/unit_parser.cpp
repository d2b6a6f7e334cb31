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

UnitValue unit_of(Parser& p, Phrase phrase) {
  return std::move(p.need(std::get_if<UnitValue>(&phrase)));
}

}  // namespace

Phrase parse_phrase(Parser& p) { return UnitParser(p, fault_mode).run(); }

UnitValue parse_unit(Parser& p, Mode target) { return unit_of(p, UnitParser(p, target).run()); }

UnitValue parse_choice(Parser& p, UnitValue enquiry) {
  return unit_of(p, UnitParser(p, fault_mode, std::move(enquiry)).run());
}

UnitParser::UnitParser(Parser& p, Mode target, UnitValue last)
    : p_(p), c_(p.c), target_(target), nesting_(p), last_(std::move(last)) {}

Phrase UnitParser::run() {
  for (;;) {
    const UnitAction action{p_.next_action(ReadingMode::unit)};
    switch (action) {
      case UnitAction::declarer:
        if (const std::optional<Declarer> declarer = parse_leading_declarer(p_)) {
          declarer_ = *declarer;
          continue;
        }
        return DeclarationStart{};
      case UnitAction::declaration:
      case UnitAction::analysed_declaration: return DeclarationStart{declarer_, heap_};

      case UnitAction::end_phrase: end_phrase(); break;
      case UnitAction::end_coerced: end_coerced(); break;
      case UnitAction::end_choice: unshare_value(last_); break;
      case UnitAction::end_format: last_.end = p_.reader.previous_place(); break;
      default: perform(action); continue;
    }
    c_.out.put(Marker::position);
    return std::move(last_);
  }
}

void UnitParser::perform(UnitAction action) {
  using A = UnitAction;
  switch (action) {
    case A::begin: return begin();
    case A::identifier: return identifier();
    case A::jump: return jump();
    case A::take_declarer: declarer_ = p_.ahead_declarer; return;
    case A::heap: heap_ = true; return;
    case A::generator: return generator();
    case A::void_clause: parse_range(p_); return push(void_mode);
    case A::format_text: return parse_format(p_);
    case A::routine_text: return routine_text(fault_mode);
    case A::typed_routine_text: return typed_routine_text();
    case A::void_routine_text: return routine_text(void_mode);
    case A::routine_body: return routine_body();

    case A::monadic_operator: return operators_.push_back({p_.reader.word().op, false, here()});
    case A::dyadic_operator:
      c_.out.raise();
      return operators_.push_back({p_.reader.word().op, true, here()});
    case A::formula: return formula();
    case A::unknown_operator:
      p_.pop(values_);
      top() = {};
      return;

    case A::constant: return push(constant_);
    case A::boolean: return constant(bool_mode, LoadBool{p_.at(Symbol::bold_true)});
    case A::nil: return constant(nil_mode, LoadSpecial{SpecialValue::nil});
    case A::skip: return constant(skip_mode, LoadSpecial{SpecialValue::skip});
    case A::empty: return constant(void_mode, LoadSpecial{SpecialValue::empty});
    case A::vacuum: return constant(vacuum_mode, LoadSpecial{SpecialValue::empty});
    case A::string_begin: return c_.out.raise();
    case A::first_piece: return first_piece();
    case A::next_piece: return next_piece();
    case A::last_piece: return c_.out.put(piece_);
    case A::string_end: return string_end();
    case A::number_begin: declarer_.length = std::exchange(p_.ahead_length, 0); return;
    case A::no_integral_part: p_.reader.denotation().text = Denotation::real_letter; return;
    case A::point: return continue_real('.');
    case A::exponent: return continue_real('+');
    case A::exponent_sign: return exponent_sign();
    case A::number_end: return number_end();
    case A::alien: return alien();
    case A::no_declarer: declarer_ = {{void_mode}}; return;
    case A::code_begin: return code_inserts_.push_back({declarer_.shape.mode});
    case A::code_operand: return code_operand();
    case A::code_end: return code_end();

    case A::enclosed_begin: return c_.out.raise();
    case A::enclosed_end: return enclosed_end();
    case A::serial_clause: return serial_clause();
    case A::closed_clause: return closed_clause();
    case A::in_word: return check_choice_word(Code::then, Code::in);
    case A::out_word: return check_choice_word(Code::else_, Code::out);
    case A::enquiry: return enquiry();
    case A::then_part: return add_part(ClausePart::then);
    case A::else_part: return add_part(ClausePart::else_);
    case A::first_case: return add_case(ClausePart::in);
    case A::next_case: return add_case(ClausePart::in_comma);
    case A::out_part: return add_part(ClausePart::out);
    case A::first_conformity: return add_case(ClausePart::conformity_in);
    case A::next_conformity: return add_case(ClausePart::choice_comma);
    case A::conformity_out: return add_part(ClausePart::conformity_out);
    case A::ouse: return ouse();
    case A::nested_choice: last_.flags |= ClauseFlag::nested_choice; return;
    case A::choice_end: return choice_end();
    case A::element:
    case A::last_element: return element();
    case A::collateral_end: last_ = display_value(std::exchange(elements_, {})); return;

    case A::call_begin: return call_begin();
    case A::argument: return argument();
    case A::call_end: return call_end();
    case A::cast_begin: return cast_begin();
    case A::cast_end: return cast_end();
    case A::void_cast: return coerce_collateral(c_, top(), void_mode);
    case A::destination: return destination();
    case A::source: return source();
    case A::selector: return selectors_.push_back({p_.reader.tag(), p_.reader.tag_place()});
    case A::selection: return selection();
    case A::indexer_begin: return indexer_begin();
    case A::subscript:
      take_index();
      ++p_.top(indexers_).subscripts;
      return;
    case A::lower_bound: return trimmer_part(TrimPart::lower);
    case A::upper_bound: return trimmer_part(TrimPart::upper);
    case A::at: return trimmer_part(TrimPart::at);
    case A::trimmer_colon: p_.top(indexers_).trimmer |= TrimPart::set_lwb; return;
    case A::trimmer_end: return trimmer_end();
    case A::indexer_end: return indexer_end();

    // Landmarks that ask for nothing.
    case A::resume:
    case A::take_enquiry:
    case A::no_else:
    case A::no_out:
    case A::join_part: return;

    default: p_.lost();
  }
}

void UnitParser::begin() {
  if (!p_.at(Symbol::open)) return;
  c_.out.put(Marker::position);
  classify_phrase(p_);
}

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
    range.outer->separator_flags |= range.separator_flags;
  }
}

void UnitParser::end_coerced() {
  last_ = p_.pop(values_);
  coerce_collateral(c_, last_, target_);
}

void UnitParser::identifier() {
  const DeclaredIdentifier& entry = identify(c_, p_.reader.tag(), p_.reader.tag_place());
  c_.out.load(entry.decno);
  const bool imported =
      entry.decno >= library_base || (entry.decno >= no_decno && entry.decno <= p_.last_imported);
  if (c_.at_decs_level && imported) {
    const Reporter::Placed at_name(c_.reporter, p_.reader.tag_place());
    check_kept_mode(c_, entry.mode);
  }
  c_.scopes.propagate_max(entry.level, entry.lifetime);
  push(entry.mode ? entry.mode : fault_mode);
}

void UnitParser::jump() {
  const int label = label_named(c_, p_.expected_name()).label;
  c_.first_jumps.try_emplace(label, p_.reader.tag_place());
  c_.out.put(LoadLabel{label});
  push(jump_mode);
}

void UnitParser::generator() {
  if (declarer_.bounds == Bounds::formal) c_.reporter.report(Message::bounds_required_in_generator);
  const Storage storage = std::exchange(heap_, false) ? Storage::heap : Storage::local;
  if (storage == Storage::local) c_.range().flags |= ClauseFlag::local_generator;

  const Shape& shape = declarer_.shape;
  if (shape.generator) call_generator(c_, shape.mode, storage);
  c_.out.generator(shape.generator ? TreeOp::generator_of_value : TreeOp::static_generator,
                   shape.mode.ref(), storage);
  push(shape.mode.ref(), ClauseFlag::uncalled_when_voided);
}

void UnitParser::routine_text(Mode result) {
  values_.push_back(std::move(parse_range(p_, {.routine_result = result}).front()));
}

void UnitParser::typed_routine_text() {
  if (declarer_.bounds == Bounds::actual) c_.reporter.report(Message::bounds_in_result_mode);
  routine_text(c_.modes.normalise_mode(declarer_.shape.mode));
}

void UnitParser::routine_body() {
  if (top().is_composite() && !top().is_display())
    p_.need(c_.range().routine).routine.flags |= RoutineFlag::body_is_clause;
}

void UnitParser::formula() {
  const PendingOperator op = p_.pop(operators_);
  const Reporter::Placed placed(c_.reporter, op.place);
  UnitValue right = p_.pop(values_);
  push(op.dyadic ? apply_dyadic(c_, op.symbol, p_.pop(values_), std::move(right))
                 : apply_monadic(c_, op.symbol, std::move(right)));
}

}  // namespace vantel::frontend
