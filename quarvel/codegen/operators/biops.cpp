// BIOPs: operators that a module declares with a number in place of a routine. A small number is
// that of a standard operator; those handled here see a value as another mode, or call a macro that
// the declaring module supplies.

#include "quarvel/codegen/operators/standard.h"

namespace vantel::codegen {
namespace {

constexpr int cast_biop = 9999;
constexpr int istruct_data_biop = 5001;

// The thousands of a generic BIOP count its macro's arguments.
constexpr int first_generic_biop = 1001;
constexpr int last_generic_biop = 3999;
constexpr int generic_biops_per_form = 1000;

Value refuse(CEmitter& e, const Node& node, Message why) {
  e.driver.diagnostics.error_message(why, {std::to_string(node.operator_number().number())});
  return skip_value(node.mode);
}

// C converts between its arithmetic types, and between pointers and its integers.
bool can_cast(const CEmitter& e, Mode from, Mode to) {
  from = e.types.canonical_representation(from);
  to = e.types.canonical_representation(to);
  const auto converts = [&](Mode m, Mode other) {
    if (m.is_ref()) return family_of(other) != Family::real;
    return e.modes.kind(m) == ModeKind::primitive;
  };
  return from == to || (converts(from, to) && converts(to, from));
}

// Between a pointer and an integer of another size, by way of one of its size, as C asks.
Value biop_cast(CEmitter& e, const Node& node) {
  const Mode from = node.operand().mode;
  if (!can_cast(e, from, node.mode)) return misapplied_biop(e, node);
  const std::string_view by_way = from.is_ref() != node.mode.is_ref() ? "(A_SIZE)" : "";
  return node.expression(
      concat(e.types.c_cast(node.mode), by_way, e.make_temporary(node.operand())));
}

Value biop_istruct_data(CEmitter& e, const Node& node) {
  Value& istruct = node.operand();
  // The characters are copied into a variable of the result's mode, which must have one.
  if (istruct.mode.is_ref() || !e.modes.is_istruct(istruct.mode) || node.mode == void_mode)
    return misapplied_biop(e, node);
  // The characters may lie at any address, so the value is copied out of them, not loaded.
  const std::string data = e.make_temporary(istruct) + ".data";
  Temporary word = e.declare_temporary(node.mode, "structure of characters as a value");
  e.write_statement(
      concat("__builtin_memcpy(&", word.name, ", ", data, ", sizeof ", word.name, ')'));
  return {node.mode, ValueFlag::primary, std::move(word)};
}

Value generic_biop(CEmitter& e, const Node& node) {
  const int biop = node.operator_number().number();
  const std::string name = "BIOP" + std::to_string(biop);
  const int count = biop / generic_biops_per_form;
  if (count > 1 && node.mode == void_mode) return misapplied_biop(e, node);
  std::vector<std::string> arguments{e.make_temporary(node.operand())};
  for (Mode spare : {node.mode, node.operand().mode})
    if (std::ssize(arguments) < count) arguments.push_back(e.declare_temporary(spare, name).name);
  return node.macro("A_M" + name, arguments);
}

}  // namespace

Value biop_entry(CEmitter& e, const Node& node) {
  const int biop = node.operator_number().number();
  if (biop == cast_biop) return biop_cast(e, node);
  if (biop == istruct_data_biop) return biop_istruct_data(e, node);
  if (biop >= first_generic_biop && biop <= last_generic_biop) return generic_biop(e, node);
  return unknown_biop(e, node);
}

Value biop_union(CEmitter& e, const Node& node) {
  const Value& value = node.operand();
  if (value.mode == node.mode) return node.primary(e.bracketed_cfragment(value));

  const std::string name = e.driver.names.next_unique_name();
  e.levels.block_head(e.driver.options.verbose ? "union {  /* BIOP 99 */" : "union {");
  e.levels.block_head(e.types.c_value_type(value.mode) + "  source;");
  e.levels.block_head(e.types.c_value_type(node.mode) + "  destination;");
  e.levels.block_head(concat("} ", name, "; "));
  e.write_statement(concat(name, ".source = ", e.cfragment(value)));
  return node.primary(bracket(name + ".destination"));
}

Value unknown_biop(CEmitter& e, const Node& node) {
  return refuse(e, node, Message::biop_not_implemented);
}

Value misapplied_biop(CEmitter& e, const Node& node) {
  return refuse(e, node, Message::biop_operand_not_supported);
}

}  // namespace vantel::codegen
