// United values: a member's number, and a C union of all the members.

#include "quarvel/codegen/modes/union_aids.h"
#include "quarvel/codegen/operators/handlers.h"

namespace vantel::codegen {

Value unite(CEmitter& e, const Node& node) {
  constexpr std::string_view purpose = "OPERATORS - mode -> union mode";
  Value& member = node.operand();
  const std::string number = std::to_string(node.member());
  // Member 3 is passed both as "mode3", the field of the C union, and as 3, the number that tells
  // which member is held.
  if (member.mode != void_mode)
    return node.macro("A_UNITE", {e.declare_temporary(node.mode, purpose).name, "mode" + number,
                                  number, e.make_temporary(member)});

  if (member.is<SpecialValue>()) {
    ASSERT("OPERATORS - mode -> union mode: operand isnt nse(EMPTY)",
           member.is_special(SpecialValue::empty));
  } else {
    // A void operand has no value to store, but its code must still run, so it becomes a statement
    // ahead of the union's making.
    e.write_statement(e.cfragment(member));
  }
  return node.macro("A_EMPTY", {e.declare_temporary(node.mode, purpose).name, number});
}

Value unite_union(CEmitter& e, const Node& node) {
  const std::vector<Mode>& from = e.modes.member_modes(node.operand().mode);
  const std::vector<Mode>& to = e.modes.member_modes(node.mode);
  // Where one offset serves for all the members, the macro gets that number; otherwise it gets a
  // conversion table.
  const std::optional<int> offset = member_offset(from, to);
  return node.macro(offset ? "A_UUNITE" : "A_UTABUNITE",
                    {e.declare_temporary(node.mode, "OPERATORS - unite union").name,
                     offset ? std::to_string(*offset) : member_conversion_table(from, to),
                     e.make_temporary(node.operand())});
}

Value deunite(CEmitter& e, const Node& node) {
  const Value& united = node.operand();
  // The result refers to the member where it lies in the united value, without a copy, so the mode
  // sought is the one that the result's mode refers to. Member 2 gives "&(", the operand and "->
  // data.mode2)", with no "&" for a name of a fixed row.
  const int number = find_mode(e.modes, deref(node.mode), united.mode);
  return node.expression(concat(e.modes.is_ref_fixed_row(node.mode) ? "(" : "&(",
                                e.bracketed_cfragment(united), "-> data.mode",
                                std::to_string(number), ')'));
}

}  // namespace vantel::codegen
