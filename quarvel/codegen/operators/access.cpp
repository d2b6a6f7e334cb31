// Selection, subscripting and trimming: the ways to a part of a value. Applied to a name, each
// yields the name of the part.

#include "quarvel/codegen/operators/evaluation.h"
#include "quarvel/codegen/operators/handlers.h"
#include "quarvel/codegen/tracking/kept_variables.h"
#include "quarvel/codegen/tracking/proven_loops.h"
#include "quarvel/codegen/values/properties.h"

namespace vantel::codegen {
namespace {

// The name of an object whose C text is `object`.
Value name_of(const CEmitter& e, const Node& node, std::string object) {
  if (e.modes.is_ref_fixed_row(node.mode)) return node.primary(std::move(object));
  return node.primary(bracket('&' + object));
}

// One position of a slice that keeps its dimension.
struct Trimmer {
  std::string source;  // The source's dimension; for a vector, its whole descriptor.
  std::string slice;   // Likewise.
  bool of_vector;
  bool to_vector;
};

// The macros of a slice take all its bounds and subscripts at once, so any that has an effect is
// worked out first, in the order of evaluation.
std::string trimscript_text(CEmitter& e, const Trimmer& trimmer, OperatorTree& trim,
                            ValueFlags& side_effects) {
  for (auto bound = trim.operands.rbegin(); bound != trim.operands.rend(); ++bound) {
    evaluate(e, *bound);
    side_effects |= bound->flags & ValueFlag::side_effects;
    if (has_effects(*bound)) e.hold(*bound, "trimscript");
  }

  const TrimShape shape = TrimShape::from_bits(trim.param);
  auto next = trim.operands.begin();
  const auto bound_or = [&](TrimPart part, const std::string& omitted) {
    return shape.has(part) ? e.bracketed_cfragment(*next++) : omitted;
  };
  const std::string old_lwb = trimmer.of_vector ? "1" : trimmer.source + ".lwb";
  const std::string old_upb = trimmer.source + ".upb";
  const std::string lower = bound_or(TrimPart::lower, old_lwb);
  const std::string upper = bound_or(TrimPart::upper, old_upb);
  const std::string at = shape.has(TrimPart::set_lwb) ? bound_or(TrimPart::at, "1") : old_lwb;

  const auto address = [](std::string_view place) { return concat("&(", place, ')'); };
  if (trimmer.to_vector)
    return call_text("A_VTSCRIPT", {address(trimmer.slice + ".upb"), old_upb, lower, upper});
  if (trimmer.of_vector)
    return call_text("A_VRTSCRIPT", {address(trimmer.slice), old_upb, lower, upper, at});
  return call_text("A_RTSCRIPT",
                   {address(trimmer.slice), address(trimmer.source), lower, upper, at});
}

// The macro for the elements of a row that lies side by side tells the C compiler so.
std::string index_macro_name(const CEmitter& e, const Value& row) {
  if (lies_side_by_side(e, row))
    return concat("A_D", std::to_string(e.modes.dimensions(row.mode)), "INDEX");
  return row_macro(e, row.mode, "INDEX");
}

}  // namespace

Value select(CEmitter& e, const Node& node) {
  const Value& structure = node.operand();
  ASSERT("OPERATORS - select: []struct not implemented", !e.modes.is_row_or_vector(structure.mode));
  const std::string field = e.modes.field_c_name(structure.mode, node.field());
  if (!structure.mode.is_ref())
    return node.primary(concat(e.bracketed_cfragment(structure), '.', field));
  return name_of(e, node, bracket(concat(e.followed_name(structure), "->", field)));
}

Value simple_index(CEmitter& e, const Node& node) {
  Value& row = node.operand();
  const std::string descriptor = descriptor_text(e, row, "OPERATORS - simple index");
  const std::string macro =
      index_macro(e, row, std::span(node.operands).subspan(1, node.index_count()), descriptor,
                  index_macro_name(e, row), node.element_use);

  // From the first to the last, each worked out whole before the next is begun.
  std::vector<std::string> subscripts;
  for (int k = 1; k <= node.index_count(); ++k) {
    evaluate(e, node.operands[k]);
    subscripts.push_back(e.make_temporary(node.operands[k]));
  }

  std::string element = kept_subscripts(e, macro, descriptor, join(subscripts, ", "));
  if (!row.mode.is_ref()) return node.primary(std::move(element));
  return name_of(e, node, std::move(element));
}

Value trim_index(CEmitter& e, const Node& node) {
  constexpr std::string_view purpose = "OPERATORS - trim index";
  Value& row = node.operand();
  const std::string source = bracket(descriptor_text(e, row, purpose));
  const std::string slice = e.declare_temporary(node.mode, purpose).name;
  const bool of_vector = e.modes.is_any_vector(row.mode);
  const bool to_vector = e.modes.is_any_vector(node.mode);

  std::vector<std::string> arguments{slice, source};
  ValueFlags side_effects;
  int kept_dimensions = 0;
  for (int k = 0; k < node.index_count(); ++k) {
    Value& position = node.operands[k + 1];
    if (position.is_tree(TreeOp::trim)) {
      const Trimmer trimmer{of_vector ? source : dimension_text(source, k),
                            to_vector ? slice : dimension_text(slice, kept_dimensions++), of_vector,
                            to_vector};
      arguments.push_back(
          trimscript_text(e, trimmer, std::get<OperatorTree>(position.form), side_effects));
    } else {
      ASSERT("OPERATORS - trim index:rhs is not a trim or int", position.mode == int_mode);
      evaluate(e, position);
      if (has_effects(position)) e.hold(position, "subscript");
      arguments.push_back(e.bracketed_cfragment(position));
    }
  }

  Value result = node.macro(row_macro(e, row.mode, "TRIM"), arguments);
  result.flags |= side_effects;
  return result;
}

}  // namespace vantel::codegen
