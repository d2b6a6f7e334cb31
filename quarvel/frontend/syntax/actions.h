// What the grammar asks of each of the five drivers. All of them run the one syntax machine, and an
// action's number means something only to the driver that is running when it comes up.
#pragma once

#include <cstdint>

namespace vantel::frontend {

// The machine's own two requests, which every driver gets.
inline constexpr std::uint8_t symbol_accepted = 1;
inline constexpr std::uint8_t syntax_error = 2;

// clang-format off
enum class RangeAction : std::uint8_t {
  accept_symbol = symbol_accepted, no_action = 4, mark_list_comma, program_heading, decs_heading,
  composition_end, program_body, declare_formal, decs_end, decs_body_start, context_part_name,
  context_module_name, context_void, context_default, check_context, use_module_name,
  mark_used_module, composition_member, actual_module, actual_composition, actual_here, next_actual,
  no_actuals, actuals_end, keep_identifier, keep_mode, keep_operator, keep_operator_version,
  keep_operator_operand, here_declaration, here_end, mode_indication, mode_definition,
  mode_declarations_end, range_end, range_return, serial_value, exit_completer, semicolon,
  declaration_group, superfluous_semicolon, operator_indication, priority_value, operator_version,
  operator_plan, operator_unit, operator_version_check, operator_biop, routine_identity,
  routine_variable, routine_start, parameter_declarer, parameter, parameters_end, routine_body,
  routine_result, routine_range, routine_without_parameters, conformity_specifier, conformity_end,
  conformity_identifier, unit, declare_identifier, declaration_prelude, identity_value, bival_value,
  variable_declaration, variable_value, variable_end, check_declaration_after_label, declare_label,
  enquiry_end, enquiry_value, format_text, loop_start, loop_body, while_part, forall_variable,
  forall_end, for_identifier, from_part, by_part, to_part, loop_header_end, declaration_end,
  parameter_mode, restore_declarer, equals_required, finish,
};

enum class UnitAction : std::uint8_t {
  resume = 3, declarer = 5, format_text, declaration, analysed_declaration, end_phrase,
  routine_body, end_coerced, end_format, void_clause, routine_text, typed_routine_text,
  void_routine_text, serial_clause, enclosed_begin, closed_clause, enquiry, enclosed_end,
  choice_end, in_word, out_word, then_part, else_part, no_else, next_case, first_case, out_part,
  no_out, join_part, ouse, element, collateral_end, last_element, next_conformity, conformity_out,
  first_conformity, nested_choice, identifier, generator, heap, jump, call_begin, argument,
  call_end, code_begin, code_operand, code_end, no_declarer, constant, boolean, nil, skip, empty,
  first_piece, next_piece, last_piece, string_begin, string_end, no_integral_part, point, exponent,
  exponent_sign, number_end, alien, number_begin, vacuum, dyadic_operator, monadic_operator,
  formula, unknown_operator, cast_end, cast_begin, void_cast, destination, source, selector,
  selection, subscript, lower_bound, upper_bound, at, trimmer_colon, trimmer_end, indexer_begin,
  indexer_end, take_enquiry, end_choice, take_declarer, begin,
};

enum class DeclarerAction : std::uint8_t {
  dimensions = 5, row, structure, indication, element_count, istruct, vector, field, join_field,
  last_field, fixed, flex, flex_indication, ref, proc, united, procp, void_result, member,
  join_parameter, join_member, parameters_end, raised_twice, raised, plain_length, lowered, sized,
  unsized, unknown_word, straight, bounds_begin, formal_bounds, bounds_end, first_dimension,
  next_dimension, default_bound, vector_bound, bound, row_shape, struct_shape, actual_indication,
  no_shape, bound_group, istruct_shape, last_actual_field, actual_field, join_actual_field,
  end_actual, end_formal, operator_follows, routine_declaration,
};

enum class AheadAction : std::uint8_t {
  decide = 3, name, declarer, routine_declaration, declarer_done, sized_number, another_declarer,
};

enum class FormatAction : std::uint8_t {
  resume = 3, frame = 5, dynamic_pattern, dynamic_replicator, dynamic_width, widths_end, unit, end,
  replicator, collection_begin, collection_end,
};
// clang-format on

}  // namespace vantel::frontend
