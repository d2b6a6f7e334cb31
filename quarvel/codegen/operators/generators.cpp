// LOC and HEAP. The run-time header allocates; here it is told the object's C type and, for a row,
// given a descriptor whose bounds are already filled in.

#include "quarvel/codegen/operators/evaluation.h"
#include "quarvel/codegen/operators/handlers.h"
#include "quarvel/codegen/tracking/proven_loops.h"

namespace vantel::codegen {
namespace {

std::string storage_macro(const Node& node) {
  return node.storage() == Storage::local ? "A_LOC" : "A_HEAP";
}

// A vector has just its upper bound, and a row two for each dimension.
void write_bounds(CEmitter& e, std::vector<Value>& bounds, const std::string& descriptor) {
  const int count = static_cast<int>(bounds.size());
  // Bounds lie in pairs, lower before upper, and are worked out from the last to the first: of
  // four, k = 3 fills the upb of dimension index 1 and k = 0 the lwb of index 0.
  for (int k = count - 1; k >= 0; --k) {
    // Done just before the store, so that any statements the bound needs come ahead of it.
    evaluate(e, bounds[k]);
    const std::string place = count == 1
                                  ? descriptor + ".upb"
                                  : dimension_text(descriptor, k / 2) + (k % 2 ? ".upb" : ".lwb");
    e.write_statement(concat(place, " = ", e.cfragment(bounds[k])));
  }
  // The strides come after the loop, once the descriptor holds its bounds; four bounds call for
  // A_2INITSTRIDES.
  if (count > 1)
    e.write_statement(
        call_text(concat("A_", std::to_string(count / 2), "INITSTRIDES"), {descriptor}));
}

}  // namespace

Value static_generator(CEmitter& e, const Node& node) {
  return node.expression(call_text(storage_macro(node), {e.types.c_value_type(deref(node.mode))}));
}

Value generator_of_value(CEmitter& e, const Node& node) {
  Value& initial = node.operand();
  // No storage is asked for here: the operand's own form is passed on under the mode of the name.
  if (e.modes.is_ref_fixed_row(node.mode))
    return {node.mode, initial.flags, std::move(initial.form)};
  return node.macro(
      storage_macro(node) + "_STATIC",
      {e.types.c_value_type(deref(node.mode)),
       e.declare_temporary(node.mode, "staticpart generator").name, e.cfragment(initial)});
}

Value dynamic_generator(CEmitter& e, const Node& node) {
  // Evaluation works out only the last operand beforehand, so the bounds arrive here still as a
  // tree.
  ASSERT("OPERATORS - dynamic generator: rhs is not a boundpack",
         node.left().is_tree(TreeOp::bounds));
  const Temporary descriptor = e.declare_temporary(node.mode, "OPERATORS - dynamic generator");
  std::vector<Value>& bounds = std::get<OperatorTree>(node.left().form).operands;
  // This must precede write_bounds, which evaluates the bounds in place and so replaces their
  // trees with C text.
  note_generator_bounds(e, e.modes.is_any_vector(node.mode), bounds);
  write_bounds(e, bounds, descriptor.name);

  const auto allocation = [&](std::string_view storage) {
    return call_text(row_macro(e, node.mode, storage),
                     {element_type(e, node.mode), descriptor.name});
  };
  // The choice between LOC and HEAP is left to run time; C's conditional carries out just one of
  // the two allocations.
  const std::string is_local = e.cfragment(node.right());
  e.levels.code(concat("( ", is_local, "? ", allocation("LOC"), ": ", allocation("HEAP"), " );"));
  return {node.mode, ValueFlag::primary, descriptor};
}

}  // namespace vantel::codegen
