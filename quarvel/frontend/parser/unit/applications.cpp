// What is applied to the value on top of the stack: calls, casts, assignations, selections and
// slices. A failed check leaves the fault mode, about which nothing more is said.
#include <algorithm>
#include <bit>

#include "quarvel/frontend/coercion/balance.h"
#include "quarvel/frontend/coercion/coerce.h"
#include "quarvel/frontend/coercion/finalise.h"
#include "quarvel/frontend/made_routines/copy_routines.h"
#include "quarvel/frontend/parser/unit/unit_parser.h"

namespace vantel::frontend {

// Pushes a call record that argument and call_end work on. Its result mode doubles as an error
// state: once it is the fault mode, arguments are no longer checked.
void UnitParser::call_begin() {
  const Mode mode = c_.modes.strip_procs(balanced_mode(c_, top()));
  coerce_collateral(c_, top(), mode);
  if (const auto* procedure = c_.modes.as<ProcWithParametersMode>(mode)) {
    calls_.push_back({mode, procedure->result, procedure->parameters});
  } else {
    c_.reporter.report_at(top().end, Message::proc_with_parameters_required, mode);
    // The record is pushed even after the failure, so that call_end has one to pop.
    calls_.push_back({mode, fault_mode});
  }
}

void UnitParser::argument() {
  UnitValue value = p_.pop(values_);
  Call& call = p_.top(calls_);
  // The value is already popped by now, so the stack stays balanced although nothing is coerced.
  if (call.result == fault_mode) return;
  if (call.arguments < call.formals.size()) {
    // The count both selects the formal and records how many were taken. With two formals, a third
    // argument finds the count at 2 and spoils the result, so a fourth is dropped without another
    // message.
    coerce_collateral(c_, value, call.formals[call.arguments++]);
  } else {
    call.result = fault_mode;
    c_.reporter.report_at(value.end, Message::too_many_parameters);
  }
}

// The closing bracket has been read past.
void UnitParser::call_end() {
  const Call call = p_.pop(calls_);
  // Holds for the rest of the function, so the messages below are placed at the closing bracket.
  const Reporter::Placed at_bracket(c_.reporter, p_.reader.previous_place());
  if (c_.at_decs_level) c_.reporter.report(Message::decs_no_calls);
  c_.out.apply(TreeOp::pack_arguments, call.procedure, static_cast<int>(call.arguments));
  c_.out.call(call.result);
  c_.note_call(call.result);
  // A call that already failed is not also said to have too few parameters.
  if (call.result != fault_mode && call.arguments < call.formals.size())
    c_.reporter.report(Message::too_few_parameters);
  // The result takes the place of the procedure's value, which was still on the stack.
  top() = {.mode = call.result, .end = p_.reader.previous_place()};
}

void UnitParser::cast_begin() {
  if (declarer_.bounds == Bounds::actual) c_.reporter.report(Message::bounds_not_required);
  declarer_.shape.mode = c_.modes.normalise_mode(declarer_.shape.mode);
}

void UnitParser::cast_end() {
  coerce_collateral(c_, top(), declarer_.shape.mode);
  top().flags |= ClauseFlag::uncalled_when_voided;
}

void UnitParser::void_cast() { coerce_collateral(c_, top(), void_mode); }

void UnitParser::destination() {
  assignations_.emplace_back(p_);
  // Procedures without parameters are stripped until something else is left, so a PROC REF INT
  // serves as a REF INT.
  Mode mode = balanced_mode(c_, top());
  while (const auto* procedure = c_.modes.as<ProcMode>(mode)) mode = procedure->result;
  if (mode.is_ref()) {
    coerce_collateral(c_, top(), mode);
    announce_assignment(c_, mode.referent());
  } else {
    // A value of the fault mode has had its message already.
    if (mode != fault_mode) c_.reporter.report_at(top().end, Message::destination_not_ref);
    top() = {};
  }
}

void UnitParser::source() {
  p_.pop(assignations_);
  UnitValue value = p_.pop(values_);
  const Mode name = top().mode;
  // The destination may have been emptied after an error; the source is then popped but not
  // coerced. Otherwise the name stays on top as the value of the assignation.
  if (name.is_ref()) {
    coerce_collateral(c_, value, c_.modes.normalise_mode(name.referent()));
    generate_copy_routine(c_, name.referent());
  }
  top().flags |= ClauseFlag::uncalled_when_voided;
}

// Selectors wait on a stack until the value to their right is complete. In a OF b OF c the last
// one pushed, b, is applied first.
void UnitParser::selector() { selectors_.push_back({p_.reader.tag(), p_.reader.tag_place()}); }

void UnitParser::selection() {
  finalise_balanced(c_, top());
  top() = {.mode = select_field(top(), p_.pop(selectors_)), .end = top().end};
}

// From a row of structures a row of fields is selected, and from a name a name.
Mode UnitParser::select_field(const UnitValue& structure_value, const Selector& selector) {
  const Mode primary = structure_value.mode;
  const Mode value = primary.without_refs();
  const auto* row = c_.modes.as<RowMode>(value);
  // For a row the fields are looked up in its innermost element, so the number of dimensions does
  // not matter here.
  const auto* structure = c_.modes.as<StructMode>(row ? c_.modes.innermost_element(value) : value);
  if (!structure) {
    c_.reporter.report_at(structure_value.end, Message::cannot_select, primary);
    return fault_mode;
  }
  const std::vector<StructField>& fields = structure->fields;
  const auto field = std::find_if(fields.begin(), fields.end(), [&](const StructField& each) {
    return each.name == selector.name;
  });
  if (field == fields.end()) {
    c_.reporter.report_at(selector.place, Message::selector_not_defined, selector.name);
    return fault_mode;
  }
  const Mode selected = row ? c_.modes.find_array_mode(field->mode, row->dimensions) : field->mode;
  // The references removed for the lookup are put back. An INT field selected from a REF [,]
  // STRUCT gives first [,] INT and then REF [,] INT.
  const Mode result = selected.ref(primary.ref_depth());
  // Fields are numbered from 1, so the one at index 2 is passed as 3.
  c_.out.apply(TreeOp::select, result, static_cast<int>(field - fields.begin()) + 1);
  return result;
}

// Also prepares the row of a FORALL.
void UnitParser::indexer_begin() {
  indexers_.push_back({Nesting(p_)});
  UnitValue& primary = top();
  finalise_balanced(c_, primary);
  const Mode value = primary.mode.without_refs();
  if (const auto* istruct = c_.modes.as<IstructMode>(value)) {
    // The value becomes a vector of the same element with the same depth of references, which is
    // why indexed_mode needs no case for an ISTRUCT.
    coerce(c_, primary, c_.modes.find_vector_mode(istruct->element).ref(primary.mode.ref_depth()));
  } else if (c_.modes.as<StraightMode>(value)) {
    // indexer_end looks for a straight in the mode as it stands, without stripping references, so
    // they have to go here.
    if (primary.mode.is_ref()) dereference(c_, primary);
  } else if (!c_.modes.as<VectorMode>(value) && !c_.modes.as<RowMode>(value)) {
    c_.reporter.report_at(primary.end, Message::cannot_index, primary.mode);
    // indexed_mode gives the fault mode for this without a further message.
    primary.mode = fault_mode;
  }
  c_.out.warn(p_.at(Symbol::sub) ? Warning::index : Warning::forall);
}

void UnitParser::take_index() {
  UnitValue index = p_.pop(values_);
  coerce_collateral(c_, index, int_mode);
}

void UnitParser::subscript() {
  take_index();
  ++p_.top(indexers_).subscripts;
}

void UnitParser::trimmer_part(TrimPart part) {
  take_index();
  Indexer& indexer = p_.top(indexers_);
  // Each part with a value also marks the lower bound as set, just as a bare colon does in
  // trimmer_colon.
  indexer.trimmer |= part | TrimPart::set_lwb;
  // Kept apart from the shape because trimmer_end clears that, while indexed_mode needs to know of
  // the AT after the whole indexer.
  if (part == TrimPart::at) indexer.has_at = true;
}

void UnitParser::trimmer_colon() { p_.top(indexers_).trimmer |= TrimPart::set_lwb; }

void UnitParser::trimmer_end() {
  Indexer& indexer = p_.top(indexers_);
  // The shape is reset so that the next trimmer of the same indexer starts empty.
  const TrimShape shape = std::exchange(indexer.trimmer, {});
  // The lower bound mark has no operand on the stack and is left out. A bare colon counts 0
  // operands, and an AT part alone counts 1 although two bits are set.
  const int operands = std::popcount(shape.without(TrimPart::set_lwb).bits());
  // The mode argument carries the bits of the shape here, not a mode.
  c_.out.apply(TreeOp::trim, Mode(static_cast<int>(shape.bits())), operands);
  ++indexer.trimmers;
}

void UnitParser::indexer_end() {
  const Indexer indexer = p_.pop(indexers_);
  const Mode primary = top().mode;
  Mode result = indexed_mode(primary.without_refs(), indexer);
  if (result != fault_mode) {
    // Indexing a name gives a name: a subscript in a REF [] INT yields REF INT.
    result = result.ref(primary.ref_depth());
    const TreeOp op = c_.modes.as<StraightMode>(primary) ? TreeOp::straight_index
                      : indexer.trimmers > 0             ? TreeOp::trim_index
                                                         : TreeOp::simple_index;
    c_.out.apply(op, result, indexer.subscripts + indexer.trimmers);
  }
  top() = {result};
}

// A slice is never FLEX, and a VECTOR with another lower bound is a row.
Mode UnitParser::indexed_mode(Mode indexed, const Indexer& indexer) {
  ModeBuilder& modes = c_.modes;
  const int indices = indexer.subscripts + indexer.trimmers;
  const auto wrong = [&](Message message) {
    c_.reporter.report(message);
    return fault_mode;
  };

  if (const auto* vector = modes.as<VectorMode>(indexed)) {
    if (indices != 1) return wrong(Message::only_one_index);
    // Tested before the trimmers, since an AT may change the lower bound and the result is then a
    // row of one dimension.
    if (indexer.has_at) return modes.find_array_mode(vector->element, 1);
    return indexer.trimmers > 0 ? modes.find_vector_mode(vector->element) : vector->element;
  }
  if (const auto* row = modes.as<RowMode>(indexed)) {
    if (indices != row->dimensions) return wrong(Message::wrong_number_of_indices);
    const Mode element = modes.innermost_element(indexed);
    // Each subscript removes a dimension and each trimmer keeps one. For two dimensions, a
    // subscript with a trimmer leaves a row of one, and two subscripts leave the element.
    return indexer.trimmers > 0 ? modes.find_array_mode(element, indexer.trimmers) : element;
  }
  if (const auto* straight = modes.as<StraightMode>(indexed)) {
    if (indices != 1 || indexer.trimmers > 0) return wrong(Message::straight_single_subscript);
    return straight->base;
  }
  // Reached when nothing above matches, as after the error reported in indexer_begin.
  return fault_mode;
}

}  // namespace vantel::frontend
