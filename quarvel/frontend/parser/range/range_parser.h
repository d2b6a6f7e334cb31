// Ranges: the module itself, serial clauses, routine texts, loops and the cases of a conformity
// clause. One driver lives as long as its range is open, and performs every declaration in it. An
// identifier becomes visible only when its declaration is complete.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "quarvel/frontend/coercion/value_node.h"
#include "quarvel/frontend/interface/keep_list.h"
#include "quarvel/frontend/parser/mode_group.h"
#include "quarvel/frontend/parser/parser.h"

namespace vantel::frontend {

// What the surrounding phrase knows about a range.
struct RangeSetting {
  Mode enquiry = fault_mode;         // Of the choice clause that it is a part of.
  Mode routine_result = fault_mode;  // Of a routine text without parameters.

  // What a routine text is declared as: an identifier, or a version of an operator, or neither.
  DeclaredIdentifier* identifier = nullptr;
  const BoldWord* op = nullptr;
  OperatorVersion* version = nullptr;
};

// Gives the value of the last unit, and then that of each completer.
std::vector<UnitValue> parse_range(Parser& p, RangeSetting setting = {});

// Those results as one value.
UnitValue range_value(std::vector<UnitValue> results);

class RangeParser {
 public:
  RangeParser(Parser& p, RangeSetting setting);

  std::vector<UnitValue> run();

 private:
  // A name in a composition, and how deeply it is nested there.
  using Member = std::pair<std::string, int>;

  // Each action of range_actions.def, with the function that performs it.
  static const ActionTable<RangeParser> actions_;

  void perform(RangeAction action) { (this->*actions_[static_cast<std::size_t>(action)])(); }
  void nothing() {}  // A landmark of the grammar that asks for nothing.
  [[noreturn]] void not_mine() { p_.lost(); }
  DeclaredIdentifier& identifier() { return p_.need(identifier_); }
  void make_visible(DeclaredIdentifier& entry) { c_.scopes.local.identifiers.enter(entry); }
  void report(Message message) { c_.reporter.report(message); }
  // The range began at the bracket of its parameters or specifier, but goes on after it: recovery
  // that ends that bracket must not give up the range, and with it all that is declared around it.
  void outlast_opening_bracket() { --p_.range_anchor.bracket_depth; }

  // heading.cpp
  void program_heading();
  void decs_heading();
  void declare_formal();
  void decs_body_start();
  void context_part_name();
  void context_module_name();
  void context_void();
  void context_default();
  void check_context();
  void enter_context();
  void mark_used_module();
  void use_module_name();
  void composition_member();
  void actual_module();
  void actual_composition();
  void actual_here();
  void next_actual();
  void actuals_end();
  void composition_end();
  std::string pop_member();

  // module_end.cpp
  void program_body();
  void decs_end();
  void put_tables();
  void finish();
  void keep_identifier();
  void keep_mode();
  void keep_operator();
  void keep_operator_operand();
  void keep_operator_version();
  void here_declaration();
  void here_end();

  // bold_declarations.cpp
  void declaration_group();
  void mode_indication();
  void mode_definition();
  void mode_declarations_end();
  void operator_indication();
  void priority_value();
  void operator_version();
  void operator_plan();
  void operator_unit();
  void operator_version_check();
  void operator_biop();
  void set_operands(const BoldWord& op, OperatorVersion& version, Mode plan);
  Operator& declared_operator() { return p_.need(p_.need(operator_).as_operator()); }
  ModeGroup& mode_group() { return p_.need(mode_group_ ? &*mode_group_ : nullptr); }

  // identifier_declarations.cpp
  void restore_declarer();
  void declare_identifier();
  void declaration_prelude();
  void identity_value();
  void biop_value();
  void variable_declaration();
  void variable_value();
  void variable_end();
  bool variable_is_generated() const { return heap_ || declarer_.shape.generator; }
  void routine_identity();
  void routine_variable();
  void mark_list_comma();
  void declaration_end();
  void equals_required();

  // routine_texts.cpp
  void read_declarer();
  void routine_range();
  void routine_start();
  void parameter_mode();
  void parameter();
  void parameters_end();
  void routine_without_parameters();
  void set_routine_mode(Mode mode);
  void format_text();
  void routine_body();
  void routine_end();
  Routine& routine() { return p_.need(routine_ ? &routine_->routine : nullptr); }

  // serial_clauses.cpp
  void unit();
  void semicolon();
  void superfluous_semicolon();
  void declare_label();
  void check_declaration_after_label();
  UnitValue closed_value(ClausePart kind);
  void serial_value();
  void exit_completer();
  void enquiry_end();
  void enquiry_value();
  void range_end();
  void range_return();
  void conformity_specifier();
  void conformity_identifier();

  // loops.cpp
  void loop_start();
  void for_identifier();
  void from_part() { counting_part(LoopPart::from); }
  void by_part() { counting_part(LoopPart::by); }
  void to_part() { counting_part(LoopPart::to); }
  void counting_part(LoopPart part);
  void loop_header_end();
  void forall_variable();
  void forall_end();
  void while_part();
  void loop_body();

  Parser& p_;
  Compilation& c_;
  const RangeSetting setting_;
  const Nesting nesting_;
  const Override<Anchor> anchor_;
  OpenRange open_;
  Range& range_;
  bool ended_ = false;

  UnitValue value_;  // Of the last unit.
  std::vector<UnitValue> results_;

  // The declaration being read.
  Declarer declarer_;
  bool heap_ = false;
  bool first_of_list_ = false;  // Its declarer is checked only once.
  DeclaredIdentifier* identifier_ = nullptr;
  BoldWord* operator_ = nullptr;
  OperatorVersion* version_ = nullptr;
  DeclarationNumber operator_value_ = no_declaration;
  std::optional<ModeGroup> mode_group_;

  // If the range is a routine text.
  std::optional<RoutineRecord> routine_;
  std::vector<Mode> parameters_;
  Mode result_;
  bool is_format_ = false;

  // If it is a loop.
  bool is_loop_ = false;
  LoopShape loop_parts_;
  int loop_values_ = 0;
  std::vector<DeclaredIdentifier*> forall_variables_;

  // If it is a module or a HERE clause.
  KeepList keeplist_;
  Word kept_operator_;
  Mode kept_left_operand_;
  std::string hole_;
  std::multiset<Member> members_;
  std::vector<std::multiset<Member>::iterator> open_members_;
  int member_nesting_ = 0;
  std::string composed_;
};

}  // namespace vantel::frontend
