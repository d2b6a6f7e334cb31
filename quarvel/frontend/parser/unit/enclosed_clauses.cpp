// Closed, collateral and choice clauses. All begin with a bracket and a serial clause; what follows
// that tells which it is, and for a choice the mode of the enquiry tells the kind, whatever words
// it is written with. The words are only checked against the opening bracket.
#include "quarvel/frontend/coercion/balance.h"
#include "quarvel/frontend/parser/range/range_parser.h"
#include "quarvel/frontend/parser/unit/unit_parser.h"

namespace vantel::frontend {
namespace {

Symbol choice_symbol(ClausePart kind) {
  if (kind == ClausePart::if_) return Symbol::bool_choice;
  return kind == ClausePart::case_ ? Symbol::int_choice : Symbol::union_choice;
}

}  // namespace

void UnitParser::serial_clause() {
  p_.reader.recognise_label();
  std::vector<UnitValue> results =
      parse_range(p_, {.enquiry = choices_.empty() ? fault_mode : choices_.back().enquiry});
  last_has_exit_ = results.size() > 1;
  last_ = range_value(std::move(results));
}

// Brackets around a plain unit leave no trace.
void UnitParser::closed_clause() {
  if (last_has_exit_) return;
  if (!last_.is_composite() && !last_.flags.has(ClauseFlag::sequenced) && last_.labels.empty())
    return;
  std::vector<UnitValue> results;
  results.push_back(std::move(last_));
  last_ = serial_value(std::move(results));
}

// A clause or a display ends at its closing bracket, which has not yet been read past; brackets
// around a plain unit leave it its own end.
void UnitParser::enclosed_end() {
  c_.out.lower();
  if (last_.is_composite()) last_.end = here();
  values_.push_back(std::exchange(last_, {}));
}

void UnitParser::check_choice_word(Code after_if, Code after_case) {
  closer_ = p_.reader.brackets().innermost_closer();
  const Code found = p_.reader.choice_word();
  if (closer_ == Code::end)
    return c_.reporter.report(Message::symbol_not_expected, bracket_name(found));

  const Code expected = closer_ == Code::fi     ? after_if
                        : closer_ == Code::esac ? after_case
                                                : Code::bar;
  if (found != expected) c_.reporter.report(Message::symbol_expected, bracket_name(expected));
}

void UnitParser::enquiry() {
  const Mode mode = c_.modes.strip_procs(balanced_mode(c_, last_));
  const Reporter::Placed at_enquiry(c_.reporter, last_.end);
  const ClausePart kind = choice_kind(mode);
  choices_.push_back({Nesting(p_), mode});
  add_part(kind);
  p_.reader.interpose(choice_symbol(kind));
}

// After an error the clause is read as an integer CASE, which takes any number of parts.
ClausePart UnitParser::choice_kind(Mode enquiry) {
  const bool is_union = c_.modes.as<UnionMode>(enquiry) != nullptr;
  if (enquiry == bool_mode) {
    if (closer_ != Code::esac) return ClausePart::if_;
    c_.reporter.report(Message::case_enquiry_required);
  } else if (is_union || enquiry == int_mode) {
    if (closer_ == Code::fi) c_.reporter.report(Message::if_enquiry_required);
  } else {
    c_.reporter.report(Message::enquiry_mode_required, enquiry);
  }
  return is_union ? ClausePart::conformity_case : ClausePart::case_;
}

void UnitParser::add_part(ClausePart kind) {
  last_.kind = kind;
  p_.top(choices_).parts.push_back(std::exchange(last_, {}));
}

void UnitParser::add_case(ClausePart kind) {
  if (!last_is_unit() && p_.top(choices_).enquiry != fault_mode)
    c_.reporter.report_at(last_.end, Message::in_part_not_unit);
  add_part(kind);
}

// If the first enquiry was faulty, nothing says that the next must be an integer.
void UnitParser::ouse() {
  if (p_.top(choices_).enquiry == fault_mode) p_.reader.interpose(Symbol::any_nested_choice);
}

void UnitParser::nested_choice() { last_.flags |= ClauseFlag::nested_choice; }

void UnitParser::choice_end() {
  Choice choice = p_.pop(choices_);
  if (choice.parts.size() < 2) p_.lost();
  last_ = choice_value(choice.enquiry, std::move(choice.parts));
}

void UnitParser::element() {
  if (!last_is_unit()) c_.reporter.report_at(last_.end, Message::collateral_not_unit);
  elements_.push_back(std::exchange(last_, {}));
}

void UnitParser::collateral_end() { last_ = display_value(std::exchange(elements_, {})); }

bool UnitParser::last_is_unit() const {
  return !last_has_exit_ && !last_.flags.has(ClauseFlag::sequenced | ClauseFlag::labelled);
}

}  // namespace vantel::frontend
