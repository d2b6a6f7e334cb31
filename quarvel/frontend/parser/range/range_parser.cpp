#include "quarvel/frontend/parser/range/range_parser.h"

#include "quarvel/frontend/parser/declarer_parser.h"
#include "quarvel/frontend/parser/recovery.h"
#include "quarvel/frontend/parser/unit/unit_parser.h"

namespace vantel::frontend {

std::vector<UnitValue> parse_range(Parser& p, RangeSetting setting) {
  return RangeParser(p, setting).run();
}

UnitValue range_value(std::vector<UnitValue> results) {
  return results.size() > 1 ? serial_value(std::move(results)) : std::move(results.front());
}

RangeParser::RangeParser(Parser& p, RangeSetting setting)
    : p_(p),
      c_(p.c),
      setting_(setting),
      nesting_(p),
      anchor_(p.range_anchor, p.here()),
      open_(p.c.scopes),
      range_(open_.range()),
      results_(1),
      result_(setting.routine_result) {
  range_.labels = std::exchange(p.ahead_labels, {});
}

std::vector<UnitValue> RangeParser::run() {
  try {
    while (!ended_) perform(RangeAction{p_.next_action(ReadingMode::phrase)});
  } catch (const RangeGivenUp&) {
    results_.assign(1, {});
  }
  if (is_loop_) range_.outer->labels = std::move(range_.labels);
  return std::move(results_);
}

void RangeParser::perform(RangeAction action) {
  using A = RangeAction;
  ModuleContext& context = p_.heading.local;
  switch (action) {
    case A::declare_formal:
      return p_.holes.declare_formal(c_.reporter, p_.reader.tag(), p_.reader.tag_place());
    case A::program_heading: return program_heading();
    case A::decs_heading: return decs_heading();
    case A::context_part_name: context = {.hole = p_.reader.tag(), .level = 1}; return;
    case A::context_module_name: context.module = p_.expected_name(); return;
    case A::context_void: context = {}; return;
    case A::context_default:
      context = {message_text(Message::word_default_context), message_text(Message::word_program),
                 1};
      return;
    case A::check_context: return check_context();
    case A::mark_used_module:
      if (p_.at(Symbol::identifier)) p_.reader.replace(Symbol::used_module);
      return;
    case A::use_module_name: return use_module_name();
    case A::decs_body_start: return decs_body_start();

    case A::composition_member: return composition_member();
    case A::actual_here: p_.holes.take_here_entry(c_.reporter, p_.reader.tag()); [[fallthrough]];
    case A::actual_module: --member_nesting_; return;
    case A::actual_composition: member_nesting_ -= 2; return;
    case A::next_actual: pop_member(); return;
    case A::actuals_end: composed_ = pop_member(); return;
    case A::composition_end:  // The driver refuses this request, and ends the run.
      c_.services.give_module_details(composed_, SoughtName::module, /*composition=*/true);
      return;

    case A::program_body: return program_body();
    case A::keep_identifier: return keep_identifier();
    case A::keep_mode: return keeplist_.keep_mode(c_, p_.need(p_.reader.word().entry));
    case A::keep_operator: return keep_operator();
    case A::keep_operator_operand: return keep_operator_operand();
    case A::keep_operator_version: return keep_operator_version();
    case A::here_declaration: return here_declaration();
    case A::here_end: return here_end();
    case A::decs_end: return decs_end();
    case A::finish: return finish();

    case A::declaration_group: return declaration_group();
    case A::mode_indication: return mode_indication();
    case A::mode_definition: return mode_definition();
    case A::mode_declarations_end: mode_group().finish(); return mode_group_.reset();
    case A::operator_indication: return operator_indication();
    case A::priority_value: return priority_value();
    case A::operator_version: return operator_version();
    case A::operator_plan: return operator_plan();
    case A::operator_unit: return operator_unit();
    case A::operator_biop: operator_value_ = -p_.reader.denotation().value; return;
    case A::operator_version_check: return operator_version_check();

    case A::restore_declarer: declarer_ = p_.ahead_declarer; return;
    case A::declaration_prelude: return declaration_prelude();
    case A::declare_identifier: return declare_identifier();
    case A::equals_required: return equals_required();
    case A::identity_value: return identity_value();
    case A::bival_value: return bival_value();
    case A::variable_declaration: return variable_declaration();
    case A::variable_value: return variable_value();
    case A::variable_end: return variable_end();
    case A::routine_identity: return routine_identity();
    case A::routine_variable: return routine_variable();
    case A::mark_list_comma:
      if (p_.at(Symbol::comma)) p_.reader.replace(Symbol::list_comma);
      return;
    case A::declaration_end: return declaration_end();

    case A::routine_result:
    case A::parameter_declarer: declarer_ = parse_declarer(p_); return;
    case A::routine_range: return routine_range();
    case A::routine_start: return routine_start();
    case A::parameter_mode: return parameter_mode();
    case A::parameter: return parameter();
    case A::parameters_end: return parameters_end();
    case A::routine_without_parameters: return routine_without_parameters();
    case A::format_text: is_format_ = true; return;
    case A::routine_body: return routine_body();

    case A::unit: return unit();
    case A::semicolon: return semicolon();
    case A::superfluous_semicolon:  // Known only at the symbol after it, which may be lines on.
      value_ = {};
      return c_.reporter.report_at(p_.reader.previous_place(), Message::semicolon_not_needed);
    case A::declare_label: return declare_label();
    case A::check_declaration_after_label: return check_declaration_after_label();
    case A::serial_value: results_.front() = closed_value(ClausePart::begin); return;
    case A::exit_completer: return exit_completer();
    case A::enquiry_end: return enquiry_end();
    case A::enquiry_value:
      results_.front() = parse_choice(p_, std::move(results_.front()));
      return results_.resize(1);
    case A::conformity_specifier: return conformity_specifier();
    case A::conformity_identifier: return conformity_identifier();
    case A::conformity_end:
    case A::range_end: return range_end();
    case A::range_return: ended_ = true; return;

    case A::loop_start: return loop_start();
    case A::for_identifier: return for_identifier();
    case A::from_part: return counting_part(LoopPart::from);
    case A::by_part: return counting_part(LoopPart::by);
    case A::to_part: return counting_part(LoopPart::to);
    case A::loop_header_end: return loop_header_end();
    case A::forall_variable: return forall_variable();
    case A::forall_end: return forall_end();
    case A::while_part: return while_part();
    case A::loop_body: return loop_body();

    // Landmarks that ask for nothing.
    case A::no_action:
    case A::no_actuals: return;

    default: p_.lost();
  }
}

}  // namespace vantel::frontend
