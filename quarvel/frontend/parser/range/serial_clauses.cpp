// The phrases of a serial clause, its labels and completers, and the specifier that begins a case
// of a conformity clause.
#include "quarvel/frontend/coercion/coerce.h"
#include "quarvel/frontend/parser/declarer_parser.h"
#include "quarvel/frontend/parser/range/range_parser.h"
#include "quarvel/frontend/parser/unit/unit_parser.h"

namespace vantel::frontend {

void RangeParser::unit() {
  Phrase phrase = parse_phrase(p_);
  if (const auto* start = std::get_if<DeclarationStart>(&phrase)) {
    declarer_ = start->declarer;
    heap_ = start->heap;
    first_of_list_ = true;
  } else {
    value_ = std::get<UnitValue>(std::move(phrase));
  }
}

void RangeParser::semicolon() {
  range_.flags |= ClauseFlag::sequenced;
  c_.out.semicolon(std::exchange(range_.separator_flags, {}));
}

// Known only at the symbol after it, which may be lines on.
void RangeParser::superfluous_semicolon() {
  value_ = {};
  c_.reporter.report_at(p_.reader.previous_place(), Message::semicolon_not_needed);
}

void RangeParser::declare_label() {
  c_.out.put(Marker::position);
  const std::string name = p_.expected_name();
  Labdec& label = label_named(c_, name);
  if (label.alias == Labdec::own_label) c_.reporter.report(Message::label_declared_twice, name);
  if (c_.scopes.identifier_declared_here(name))
    c_.reporter.report(Message::label_used_as_identifier, name);
  label.alias = Labdec::own_label;
  c_.label_settings.try_emplace(label.label, p_.reader.tag_place());
  range_.flags |= ClauseFlag::labelled;
  range_.repeats = true;  // A jump may come back.
  c_.out.put(Labdec{name, label.label, Labdec::own_label, /*declaring=*/false});
}

void RangeParser::check_declaration_after_label() {
  if (range_.flags.has(ClauseFlag::labelled)) report(Message::declaration_after_label);
  range_.flags.remove(ClauseFlag::labelled);
}

UnitValue RangeParser::closed_value(ClausePart kind) {
  close_value(c_, value_);
  value_.kind = kind;
  return std::exchange(value_, {});
}

void RangeParser::serial_value() { results_.front() = closed_value(ClausePart::begin); }

void RangeParser::exit_completer() {
  results_.push_back(closed_value(ClausePart::exit));
  range_.flags.remove(ClauseFlag::holds_rows);
  results_.front().flags |= range_.flags | ClauseFlag::exit;
}

// What an enquiry declares is visible in the other parts, which are then read inside its range.
void RangeParser::enquiry_end() {
  if (!p_.at(Symbol::choice)) return;
  const ClauseFlags flags = results_.front().flags;
  if (flags.has(ClauseFlag::labelled)) report(Message::label_not_allowed);
  if (flags.has(ClauseFlag::declares | ClauseFlag::priority_declared))
    p_.reader.replace(Symbol::choice_in_range);
}

void RangeParser::enquiry_value() {
  results_.front() = parse_choice(p_, std::move(results_.front()));
  results_.resize(1);
}

// The value may bring labels of its own, from the range of a conformity clause's enquiry. Those can
// be aliases of this range's, so they come after them.
void RangeParser::range_end() {
  const std::vector<Labdec> own = close_labels(c_);
  std::vector<Labdec>& labels = results_.front().labels;
  labels.insert(labels.begin(), own.begin(), own.end());
  ended_ = true;
}

void RangeParser::range_return() { ended_ = true; }

void RangeParser::conformity_specifier() {
  outlast_opening_bracket();
  const Mode united = setting_.enquiry;
  declarer_ = parse_declarer(p_);
  const Mode mode = declarer_.shape.mode;
  const auto* subunion = c_.modes.as<UnionMode>(mode);
  int number = 0;
  for (const Mode member : subunion ? subunion->members : std::vector{mode}) {
    number = c_.modes.as<UnionMode>(united) ? member_number(c_.modes, member, united) : 0;
    if (number != 0) continue;
    c_.reporter.report_at(p_.reader.previous_place(), Message::not_in_union, member, united);
    declarer_ = {};
    return;
  }
  const ClauseFlags flags = p_.at(Symbol::identifier) ? ClauseFlag::declares : ClauseFlags();
  c_.out.clause(ClausePart::union_choice, mode, flags, subunion ? -united.number() : number);
}

void RangeParser::conformity_identifier() {
  make_visible(identifier());
  c_.out.declare(DeclarationType::conformity, identifier());
}

}  // namespace vantel::frontend
