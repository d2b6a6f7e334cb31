// Assignations. The front end has already taken apart any value that holds rows, so what is left
// is either C's own assignment or one pass over the elements of a row.

#include "quarvel/codegen/operators/handlers.h"
#include "quarvel/codegen/tracking/proven_loops.h"

namespace vantel::codegen {
namespace {}  // namespace

Value assign_op(CEmitter& e, const Node& node) {
  Value& destination = node.left();
  Value& source = node.right();
  const std::string variable = e.variable_text(destination);
  switch (node.assign_kind()) {
    case AssignKind::whole: {
      // clang takes x = x for a slip, as it is in C, but not when the value is read through its
      // address.
      const std::string value = e.cfragment(source);
      return node.assignment(e, destination,
                             concat(variable, " = ", value == variable ? "*&" : "", value));
    }
    case AssignKind::elements: {
      note_collection(e);  // Rows that overlap are copied through a fresh block.
      const Mode row = destination.mode;
      const std::string macro = row_macro(e, row, e.modes.is_flex(row) ? "COPY" : "ASSIGN2");
      return node.assignment(e, destination,
                             call_text(macro, {e.make_temporary(source, "OPERATORS - assign op"),
                                               variable, element_type(e, row)}));
    }
  }
  fail_assertion("OPERATORS - assign op:invalid param field");
}

Value copy_to_flex(CEmitter& e, const Node& node) {
  return node.macro(row_macro(e, node.mode, "COPY"),
                    {e.make_temporary(node.operand()),
                     e.declare_temporary(node.mode, "OPERATORS - copy to flex").name,
                     element_type(e, node.mode)});
}

}  // namespace vantel::codegen
