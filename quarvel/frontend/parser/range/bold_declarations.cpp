// MODE, PRIO and OP declarations. The reader looks every bold word up as it reads it, so it is told
// beforehand when the next one may be new.
#include "quarvel/frontend/parser/declarer_parser.h"
#include "quarvel/frontend/parser/range/range_parser.h"
#include "quarvel/frontend/parser/unit/unit_parser.h"

namespace vantel::frontend {

// Before the first word of the declaration, and before each comma of its list.
void RangeParser::declaration_group() {
  p_.reader.set_word_search(WordSearch::local);
  // At a comma the symbol is not MODE, so the group that is already open stays, with the
  // placeholders of the indications before it.
  if (!p_.at(Symbol::bold_mode)) return;
  if (p_.in_bounds) report(Message::nested_mode_declaration);
  mode_group_.emplace(c_);
}

void RangeParser::mode_indication() {
  const OperatorSymbol& word = p_.reader.word().op;
  if (!word.is_word) c_.reporter.report(Message::illegal_modename, word.name);
  mode_group().declare_indication(word.name);
  // Has to be set before the next symbol is read, since the bold words of the declarer are looked
  // up as they are read.
  p_.reader.set_word_search(WordSearch::library);
}

void RangeParser::mode_definition() {
  const Declarer declarer = parse_defining_declarer(p_);
  if (declarer.bounds == Bounds::formal) report(Message::bounds_required_in_mode);
  // Formal bounds are reported, but the declarer is used all the same; otherwise the placeholder
  // would remain and finish would report the indication as undeclared too.
  mode_group().define(declarer.shape);
}

// An operator new to this range starts with the priority and the versions that it has outside.
void RangeParser::mode_declarations_end() {
  mode_group().finish();
  mode_group_.reset();
}

void RangeParser::operator_indication() {
  const OperatorSymbol& op = p_.reader.word().op;
  p_.reader.set_word_search(WordSearch::library);
  identifier_ = nullptr;
  operator_ = c_.scopes.bold_word_declared_here(op.name);
  // An operator that this range already has is used again, so that its versions gather in one
  // entry. A mode of the same name is reported, and a new operator is entered.
  if (operator_ && operator_->as_operator()) return;
  if (operator_) c_.reporter.report(Message::already_a_mode, op.name);

  // For an operator symbol the number of the symbol serves as its priority; any other word starts
  // at the minimum.
  const int priority = is_operator(p_.symbol()) ? static_cast<int>(p_.symbol()) : min_priority;
  operator_ = &c_.scopes.make(BoldWord{op.name, range_.level, range_.declaration_count,
                                       Operator{.priority = priority, .versions = op.versions}});
  c_.scopes.local.bold_words.enter(*operator_);
}

void RangeParser::priority_value() {
  int priority = p_.reader.denotation().value;
  if (priority < min_priority || priority > max_priority) {
    report(Message::priority_out_of_range);
    priority = min_priority;
  }
  range_.flags |= ClauseFlag::priority_declared;
  Operator& op = declared_operator();
  // The exchange sets the flag and tells whether it was set before. A second priority is reported,
  // yet it replaces the first.
  if (std::exchange(op.priority_declared, true)) report(Message::priority_already_defined);
  op.priority = priority;
}

// The routine text that follows fills the version in.
void RangeParser::operator_version() {
  version_ = &c_.scopes.add_version(declared_operator(),
                                    {.level = range_.level, .lifetime = range_.declaration_count});
  range_.flags |= ClauseFlag::declares;
}

void RangeParser::operator_plan() {
  p_.reader.set_word_search(WordSearch::library);
  range_.flags |= ClauseFlag::declares;
  // Kept for later steps: operator_unit parses the value with this mode, and
  // operator_version_check takes the operands from it.
  declarer_ = parse_declarer(p_);
}

void RangeParser::operator_unit() {
  const Mode plan = declarer_.shape.mode;
  parse_unit(p_, plan);
  // The number is taken after the unit has been parsed, so declarations inside the unit come
  // before it, just as their code comes before this declaration.
  operator_value_ = c_.new_identifier_number();
  c_.out.put(Transiddec{DeclarationType::identity, p_.need(operator_).name, plan, operator_value_});
}

// Adds the version for a value that operator_unit or operator_biop has numbered. The latter stores
// its number negated, 12 as -12, and the maximum keeps that out of the lifetime, which becomes
// no_declaration.
void RangeParser::operator_version_check() {
  OperatorVersion& version = c_.scopes.add_version(
      declared_operator(), {.level = range_.level,
                            .declaration_number = operator_value_,
                            .lifetime = std::max(operator_value_, no_declaration)});
  set_operands(*operator_, version, declarer_.shape.mode);
}

void RangeParser::operator_biop() { operator_value_ = -p_.reader.denotation().value; }

// A plan PROC (INT, REAL) BOOL gives left INT, right REAL and result BOOL. With one parameter that
// is the right operand, and left is no_mode. Of three or more the first two are used and the
// excess is reported. A plan without parameters leaves the version as it was.
void RangeParser::set_operands(const BoldWord& op, OperatorVersion& version, Mode plan) {
  const auto* procedure = c_.modes.as<ProcWithParametersMode>(plan);
  if (!procedure || procedure->parameters.empty()) return;
  const std::vector<Mode>& operands = procedure->parameters;
  const bool dyadic = operands.size() > 1;
  version.left = dyadic ? operands[0] : no_mode;
  version.right = operands[dyadic ? 1 : 0];
  version.result = procedure->result;
  if (operands.size() > 2) c_.reporter.report(Message::too_many_operands, op.name);
}

}  // namespace vantel::frontend
