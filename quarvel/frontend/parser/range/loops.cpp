// Loop clauses. The header and the WHILE part are one range and the DO part is another inside it.
// The units of the header come before the loop's starter and cannot see its identifiers. The loop
// declares no labels, so it borrows those of the range around it.
#include "quarvel/frontend/coercion/finalise.h"
#include "quarvel/frontend/parser/range/range_parser.h"
#include "quarvel/frontend/parser/unit/unit_parser.h"

namespace vantel::frontend {
namespace {

// The marks of a loop carry its mode.
constexpr int loop_mode = void_mode.number();

}  // namespace

void RangeParser::loop_start() {
  if (std::exchange(is_loop_, true)) p_.lost();
  range_.repeats = true;
  range_.labels = std::exchange(range_.outer->labels, {});
  c_.out.put(Marker::position);
  c_.out.warn(Warning::loop);
}

void RangeParser::for_identifier() {
  loop_parts_ |= LoopPart::identifier;
  identifier().mode = int_mode;
  --range_.declaration_count;
}

void RangeParser::counting_part(LoopPart part) {
  parse_unit(p_, int_mode);
  loop_parts_ |= part;
  ++loop_values_;
}

void RangeParser::loop_header_end() {
  c_.out.clause(ClausePart::for_, no_mode, ClauseFlags::from_bits(loop_parts_.bits()),
                loop_values_);
  if (loop_parts_.has(LoopPart::identifier)) {
    make_visible(identifier());
    ++range_.declaration_count;
    c_.out.declare(DeclarationType::for_control, identifier());
  }
  c_.out.raise();
}

// The variable stands for each element, or for each row of one dimension fewer.
void RangeParser::forall_variable() {
  DeclaredIdentifier& variable = identifier();
  forall_variables_.push_back(&variable);
  const int variables = static_cast<int>(forall_variables_.size());
  range_.declaration_count -= variables;
  const UnitValue sequence = parse_unit(p_);
  const Mode mode = sequence.mode;
  range_.declaration_count += variables;

  if (const auto* row = c_.modes.as<RowMode>(mode.without_refs())) {
    variable.mode = row->element.ref(mode.ref_depth());
  } else if (const auto* vector = c_.modes.as<VectorMode>(mode.without_refs())) {
    variable.mode = vector->element.ref(mode.ref_depth());
  } else {
    c_.reporter.report_at(sequence.end, Message::forall_not_defined, mode);
    variable.mode = fault_mode;
  }
}

void RangeParser::forall_end() {
  c_.out.clause(ClausePart::forall, no_mode, {}, static_cast<int>(forall_variables_.size()));
  while (!forall_variables_.empty()) {
    DeclaredIdentifier& variable = *p_.pop(forall_variables_);
    make_visible(variable);
    c_.out.declare(DeclarationType::forall_control, variable);
  }
  c_.out.raise();
}

void RangeParser::while_part() {
  coerce_collateral(c_, value_, bool_mode);
  c_.out.end_segment();
  if (range_.flags.has(ClauseFlag::labelled)) report(Message::label_after_while);
  c_.out.lower();
  c_.out.clause(ClausePart::while_, bool_mode, range_.flags | range_.separator_flags, loop_mode);
  c_.out.splice_segment();
  c_.out.raise();
}

void RangeParser::loop_body() {
  UnitValue body = range_value(parse_range(p_));
  c_.out.lower();
  c_.out.clause(ClausePart::do_, void_mode,
                body.flags.without(ClauseFlag::holds_rows) | range_.separator_flags, loop_mode);
  coerce_collateral(c_, body, void_mode);
  c_.out.semicolon(range_.separator_flags);
  c_.out.clause(ClausePart::od, no_mode, {}, loop_mode);
  ended_ = true;
}

}  // namespace vantel::frontend
