/*
 * Prints trees of values to the console, under a heading that depends on the phase, the trace
 * level and the imperative being translated. trace_value_tree picks the heading, trace_declaration
 * may print the declared name and mode first, and print_node then walks the tree from its root.
 * Nothing is remembered between calls.
 */
#include "quarvel/driver/tracing/tracer.h"

#include "quarvel/driver/code_generator_procedures.h"

namespace vantel {

// The levels do not simply build on one another: 3 includes nested evaluations and 4 does not, 6
// selects nothing, and 7 equals 5. A level outside 0 to 7 gives an empty mask.
FlagSet<TraceItem> trace_mask(int trace_level) {
  using enum TraceItem;
  constexpr FlagSet<TraceItem> in_depth = nested_evaluations | extended_declarations;
  // clang-format off
  static constexpr FlagSet<TraceItem> by_level[] = {
    {},
    trees,
    trees | declarations,
    trees | declarations | in_depth,
    trees | declarations | results,
    trees | declarations | results | in_depth,
    {},
    trees | declarations | results | in_depth,
  };
  // clang-format on
  if (trace_level < 0 || trace_level >= std::ssize(by_level)) return {};
  return by_level[trace_level];
}

// trace_declaration prints as well as tests, so the check of the level must come before it. If it
// returns false, nothing has been printed and the plain tree heading is still tried.
void Tracer::trace_value_tree(const ReadImperative& imperative, const TracedValue& value,
                              TracePhase phase) const {
  if (phase == TracePhase::after_evaluation) {
    if (traces(TraceItem::results)) print_value_tree("Value after evaluation:", value);
  } else if (traces(TraceItem::declarations) && trace_declaration(imperative)) {
    print_value_tree("Value tree for r. h. s. is ", value);
  } else if (traces(TraceItem::trees)) {
    print_value_tree("Value tree on line " + std::to_string(position_.line_count), value);
  }
}

// False if the imperative declares nothing.
bool Tracer::trace_declaration(const ReadImperative& imperative) const {
  const std::string heading = "\nDeclaration of ";
  if (const auto* label = std::get_if<Labdec>(&imperative)) {
    console_.put_line(heading + "label " + label->name);
    return true;
  }
  const auto* declaration = std::get_if<Transiddec>(&imperative);
  if (!declaration) return false;

  const bool extended = traces(TraceItem::extended_declarations);
  // At the extended levels a variable is shown by the mode that its own mode refers to, and the
  // dynamic test below applies to that same mode.
  const bool is_variable = declaration->type == DeclarationType::variable ||
                           declaration->type == DeclarationType::initialised_variable;
  const Mode mode = extended && is_variable ? declaration->mode.referent() : declaration->mode;
  console_.put_line(heading + generator_.mode_to_text(mode) + " " + declaration->name);
  if (extended)
    console_.put_line(std::string("   dynamic    : ") +
                      (generator_.is_dynamic_mode(mode) ? " T" : " F"));
  return true;
}

void Tracer::print_value_tree(const std::string& heading, const TracedValue& value) const {
  console_.put_line("\n" + heading);
  print_node(0, 1, value);
}

// Numbers start again at 1 under each parent, and each depth adds 4 spaces: the second operand of
// the root is printed as "    2>    " and its text.
void Tracer::print_node(std::size_t indent, int number, const TracedValue& value) const {
  constexpr std::size_t step = 4;
  console_.put_line(std::string(indent, ' ') + std::to_string(number) + ">    " + value.text);
  int operand_number = 0;
  for (const TracedValue& operand : value.operands)
    print_node(indent + step, ++operand_number, operand);
}

}  // namespace vantel
