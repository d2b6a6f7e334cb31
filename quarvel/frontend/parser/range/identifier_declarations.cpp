// Identity and variable declarations. The code generator meets declarations in the order of their
// numbers, and one with a value is put behind that value; so while the value is read, the number is
// lent back to whatever is declared inside it.
#include "quarvel/frontend/made_routines/copy_routines.h"
#include "quarvel/frontend/made_routines/generator_routines.h"
#include "quarvel/frontend/parser/range/range_parser.h"
#include "quarvel/frontend/parser/unit/unit_parser.h"

namespace vantel::frontend {

void RangeParser::restore_declarer() { declarer_ = p_.ahead_declarer; }

void RangeParser::declare_identifier() {
  const std::string name = p_.expected_name();
  if (c_.scopes.identifier_declared_here(name))
    c_.reporter.report(Message::identifier_already_declared, name);
  const DeclarationNumber declaration_number = c_.new_identifier_number();
  identifier_ = &c_.scopes.make(DeclaredIdentifier{name, declaration_number, range_.level,
                                                   declarer_.shape.mode, declaration_number});
}

// Gives the range a declaration that the lifetime of a routine declared in it can refer to.
void RangeParser::declaration_prelude() {
  if (range_.flags.has(ClauseFlag::declares)) return;
  c_.out.declare(DeclarationType::dummy, c_.new_anonymous(no_mode));
  range_.flags |= ClauseFlag::declares;
}

void RangeParser::identity_value() {
  if (std::exchange(first_of_list_, false)) {
    if (heap_) report(Message::heap_not_allowed);
    if (declarer_.bounds == Bounds::actual) report(Message::bounds_in_identity);
  }
  DeclaredIdentifier& entry = identifier();
  entry.mode = c_.modes.normalise_mode(entry.mode);
  range_.flags |= ClauseFlag::declares;
  --range_.declaration_count;
  if (!p_.at(Symbol::bold_biop)) {
    value_ = parse_unit(p_, entry.mode);
    range_.declaration_count = entry.declaration_number;
    c_.out.declare(DeclarationType::identity, entry);
  }
  make_visible(entry);
}

void RangeParser::biop_value() {
  identifier().declaration_number = -p_.reader.denotation().value;
  identifier().lifetime = no_declaration;
}

// A variable on the heap, or with bounds, is generated and declared first and assigned afterwards.
// Any other is declared together with its initial value.
void RangeParser::variable_declaration() {
  range_.flags |= ClauseFlag::declares | ClauseFlag::declares_variable;
  if (std::exchange(first_of_list_, false) && declarer_.bounds == Bounds::formal)
    report(Message::bounds_required_in_variable);
  DeclaredIdentifier& entry = identifier();
  entry.mode = entry.mode.ref();
  if (!variable_is_generated()) return;

  const Shape& shape = declarer_.shape;
  if (shape.generator) {
    load_generator(c_, shape);
    call_generator(c_, shape.mode, heap_ ? Storage::heap : Storage::local);
  }
  if (heap_) {
    c_.out.generator(shape.generator ? TreeOp::generator_of_value : TreeOp::static_generator,
                     entry.mode, Storage::heap);
  } else {
    range_.flags |= ClauseFlag::local_row_declaration;
  }
  c_.out.declare(heap_ ? DeclarationType::identity : DeclarationType::initialised_variable, entry);
  if (!p_.at(Symbol::semicolon)) c_.out.semicolon(ClauseFlag::holds_rows);
}

void RangeParser::variable_value() {
  DeclaredIdentifier& entry = identifier();
  const Mode mode = declarer_.shape.mode;
  // The rows within a union have no bounds to generate, but must still be copied.
  const bool has_united_rows = !variable_is_generated() && c_.modes.mode_class(mode).has_rows() &&
                               mode != xtype_mode && !c_.modes.as<StraightMode>(mode);
  if (has_united_rows) {
    c_.out.declare(DeclarationType::variable, entry);
    c_.out.semicolon(ClauseFlag::holds_rows);
  }
  if (has_united_rows || variable_is_generated()) {
    c_.out.load(entry.declaration_number);
    announce_assignment(c_, mode);
    parse_unit(p_, c_.modes.normalise_mode(mode));
    generate_copy_routine(c_, mode);
    c_.out.void_value();
    c_.out.semicolon(range_.separator_flags);
    range_.flags |= std::exchange(range_.separator_flags, {});
  } else {
    --range_.declaration_count;
    parse_unit(p_, c_.modes.normalise_mode(mode));
    ++range_.declaration_count;
    c_.out.declare(DeclarationType::initialised_variable, entry);
  }
  make_visible(entry);
}

void RangeParser::variable_end() {
  if (!variable_is_generated()) c_.out.declare(DeclarationType::variable, identifier());
  make_visible(identifier());
}

// These two are visible in their own routine text, which gives them their mode. An identity takes
// the number of the routine too.
void RangeParser::routine_identity() {
  DeclaredIdentifier& entry = identifier();
  entry.mode = fault_mode;
  --entry.lifetime;
  --range_.declaration_count;
  make_visible(entry);
}

void RangeParser::routine_variable() {
  identifier().mode = fault_mode.ref();
  range_.flags |= ClauseFlag::declares | ClauseFlag::declares_variable;
  make_visible(identifier());
}

void RangeParser::mark_list_comma() {
  if (p_.at(Symbol::comma)) p_.reader.replace(Symbol::list_comma);
}

void RangeParser::declaration_end() {
  if (p_.at(Symbol::semicolon) || (p_.at(Symbol::bold_keep) && c_.at_decs_level)) {
    c_.out.put(Marker::position);
    range_.separator_flags |= ClauseFlag::holds_rows;
  } else {
    report(Message::semicolon_after_declaration);
    value_ = {};
  }
}

// The grammar takes any operator here.
void RangeParser::equals_required() {
  if (p_.reader.word().op.standard != StandardOperator::eq) report(Message::equals_required);
}

}  // namespace vantel::frontend
