#include "quarvel/codegen/clauses/loop_heads.h"

#include <optional>
#include <string_view>

#include "quarvel/codegen/tracking/proven_loops.h"

#include "quarvel/codegen/clauses/results.h"
#include "quarvel/codegen/operators/evaluation.h"
#include "quarvel/codegen/operators/node.h"

namespace vantel::codegen {
namespace {

// A text that gives the same value at every turn.
std::string fix_loop_part(CEmitter& e, Value& part, std::string_view purpose) {
  evaluate(e, part);
  if (!part.is_simple() && !c_integer(e.cfragment(part))) evaluate_into_temporary(e, part, purpose);
  return e.cfragment(part);
}

std::string evaluated_text(CEmitter& e, Value& part) {
  evaluate(e, part);
  return e.cfragment(part);
}

// Nothing counts, but the parts are still worked out. What is already a variable or a constant
// needs no statement, and would draw a warning; so would a temporary that a clause left its value
// in, unless the value is dropped.
void endless_head(CEmitter& e, LoopParts& parts) {
  for (std::optional<Value>* part : {&parts.by, &parts.from}) {
    if (!*part) continue;
    evaluate(e, **part);
    if ((*part)->is<Temporary>())
      e.levels.code("(void)" + e.cfragment(**part) + ';');
    else if (!(*part)->is<IdentifierValue>() && !(*part)->is_simple())
      e.levels.code(e.cfragment(**part) + ';');
  }
  e.levels.code("for ( ;; )");
}

// A loop whose step is a number other than 0 is entered only if it has a turn, and left only at the
// end of one, on the turn whose counter lies within one step of the limit, before the step that
// could overflow. A C compiler can count the turns of a loop with one way out, and may then make a
// library call or vector code of it. The empty branch keeps an "else" that follows the loop with
// the "if" that it belongs to. Returns the statement that leaves the loop.
std::string write_entry_test(CEmitter& e, const std::string& control, const std::string& first,
                             long long step, const std::string& limit) {
  const bool up = step > 0;
  e.levels.code(concat(control, " = ", first, ';'));
  e.levels.code(concat("if ( ", control, up ? " > " : " < ", limit, " ) {} else"));
  if (step == 1 || step == -1)
    return concat("if ( ", control, up ? " >= " : " <= ", limit, " ) break;");
  const std::string next =
      concat("(A68_LINT)", control, up ? " + " : " - ", std::to_string(up ? step : -step));
  return concat("if ( ", next, up ? " > " : " < ", limit, " ) break;");
}

// The step after the last turn could overflow, and so come round to pass the test again. Returns
// the statement that leaves the loop before it.
std::string write_limit_test(CEmitter& e, const std::string& control, const std::string& step,
                             const std::string& limit) {
  e.levels.code(concat("( ", step, " > 0 && ", control, " <= ", limit, ") ||"));
  e.levels.code(concat("( ", step, " < 0 && ", control, " >= ", limit, ") ||"));
  e.levels.code(concat("( ", step, " == 0 ) ;"));
  return concat("if ( A_STEP_OVERFLOWS(", control, ',', step, ") ) break;");
}

// How one row is walked.
struct Walk {
  std::string row;
  std::string last_turn;  // The number of elements, less one: -1 for every empty row.
  std::string start;
  std::string cursor;
  std::string stride;  // Empty for a vector.
  std::string fetch;   // Gives the identifier its element, unless it is the cursor itself.
  int dimensions = 1;
};

// The identifier is a descriptor of one dimension fewer, which slides along the first.
Walk walk_by_slices(const std::string& row, int dimensions, const IdentifierInfo& id) {
  return {.start = call_text(row_macro(dimensions, "STRIP"), {row, id.c_name}),
          .cursor = id.c_name + ".data"};
}

// The cursor points at an element. The identifier can be the cursor if it is a name, and a pointer.
Walk walk_by_elements(CEmitter& e, const std::string& row, Mode mode, const IdentifierInfo& id) {
  Walk walk{.cursor = id.c_name};
  if (!mode.is_ref() || e.modes.is_ref_fixed_row(id.mode)) {
    const auto purpose = mode.is_ref() ? "forall control - ref [][]x" : "forall control - []x";
    walk.cursor = e.declare_temporary(e.modes.pointer_to(e.modes.element_mode(mode)), purpose).name;
    walk.fetch = concat(id.c_name, " = *", walk.cursor, ';');
  }
  walk.start = concat(walk.cursor, " = ", row, ".data");
  return walk;
}

// Whether the descriptor lies in a variable, which the loop's body could give another row.
bool is_replaceable(CEmitter& e, const Value& row) {
  const auto* id = row.as<IdentifierValue>();
  const Mode holder =
      id ? e.types.value_representation(e.symbols.id_info(id->declaration_number).mode)
         : row.as<Temporary>()->mode;
  return holder.is_ref();
}

Walk plan_walk(CEmitter& e, ForallItem& item) {
  evaluate(e, item.row);
  const Mode mode = item.row.mode;
  std::string row = descriptor_text(e, item.row, "forall yield");
  if (e.modes.is_ref_flex(mode)) row = bracket(std::move(row));
  const IdentifierInfo& id = e.symbols.id_info(item.identifier);
  const int dimensions = e.modes.dimensions(mode);
  Walk walk =
      dimensions > 1 ? walk_by_slices(row, dimensions, id) : walk_by_elements(e, row, mode, id);
  // An empty trim may have any negative length, so the bounds are not simply subtracted.
  walk.last_turn = e.modes.is_any_vector(mode)
                       ? call_text("A_vector_length", {row + ".upb"}) + " - 1"
                       : call_text("A_extent", {row + ".dim[0]"}) + " - 1";
  walk.row = row;
  walk.dimensions = dimensions;
  if (e.modes.is_any_vector(mode)) return walk;
  Value stride = fragment(int_mode, no_flags, row + ".dim[0].stride");
  walk.stride =
      is_replaceable(e, item.row) ? e.make_temporary(stride, "forall stride") : e.cfragment(stride);
  return walk;
}

void check_extents(CEmitter& e, const std::string& counter, const std::vector<Walk>& walks) {
  for (std::size_t k = 1; k < walks.size(); ++k) {
    const std::string complaint = "mismatched bounds in FORALL; row no " + std::to_string(k + 1);
    e.levels.code(concat("if ( ", counter, " != ", walks[k].last_turn, " )"));
    e.levels.code(concat("{ A_ERROR( ", string_quote(complaint), "); }"));
  }
}

// The destination of a copy may be its source moved up, as in a[2:n] := a[1:n-1], or may cross it,
// as in m[2,] := m[,3]. Both are walked from their far ends if that is what it takes to read each
// element before it is overwritten.
void choose_direction(CEmitter& e, const std::string& counter, Walk& source, Walk& destination) {
  const std::string sense = e.declare_temporary(int_mode, "forall direction").name;
  const auto operands = [](const Walk& walk) {
    return concat(walk.cursor, ',', walk.stride.empty() ? "1" : walk.stride);
  };
  e.levels.code(concat(
      sense, " = ",
      call_text("A_COPY_DIRECTION", {operands(destination), operands(source), counter}), ';'));
  for (Walk* walk : {&source, &destination}) {
    const std::string times_stride = walk->stride.empty() ? "" : " * " + walk->stride;
    e.levels.code(concat("if ( ", sense, " < 0 && ", counter, " > 0 ) ", walk->cursor,
                         " += ", counter, times_stride, ';'));
    walk->stride = sense + times_stride;
  }
}

// Slices of one row may cross, as in w[, , 1] := w[1, , ], and then neither sense of walking reads
// every element before it is overwritten. The walk may instead start within the row and come round.
void choose_order(CEmitter& e, const std::string& counter, Walk& source, Walk& destination) {
  const std::string order = e.declare_c_temporary("A_COPY_WALK", "forall order");
  const std::string dimensions = std::to_string(source.dimensions);
  e.levels.code(concat(order, " = ",
                       call_text("A_COPY_ORDER", {destination.row, source.row, dimensions}), ';'));
  for (Walk* walk : {&source, &destination}) {
    e.levels.code(concat("if ( ", order, ".first > 0 ) ", walk->cursor, " += ", order, ".first * ",
                         walk->stride, ';'));
    walk->stride = concat(call_text("A_COPY_STEP", {order, counter}), " * ", walk->stride);
  }
}

std::string advance(const Walk& walk) {
  return walk.stride.empty() ? walk.cursor + "++" : concat(walk.cursor, " += ", walk.stride);
}

// The forms of a counted loop's parts, taken before they are evaluated: a part that is left out
// is 1.
std::optional<RangeForms> range_forms(CEmitter& e, const LoopParts& parts) {
  const auto form = [&](const std::optional<Value>& part) {
    return part ? form_of(e, *part) : SubscriptForm{.offset = 1};
  };
  std::optional<SubscriptForm> from = form(parts.from), by = form(parts.by), to = form(parts.to);
  if (!from || !by || !to) return {};
  return RangeForms{std::move(*from), std::move(*by), std::move(*to)};
}

}  // namespace

LoopHead for_loop_head(CEmitter& e, LoopParts parts) {
  LoopHead head;
  if (!parts.identifier && !parts.to) {
    // Without FROM and BY, its subscripts may hang on the variables that it steps.
    if (!parts.from && !parts.by) head.held = hold_stepping_loop(e);
    endless_head(e, parts);
  } else {
    // A counted loop's subscripts may be proved from its parts, which must then be fixed.
    const bool counted = parts.identifier && parts.to;
    const std::optional<RangeForms> forms = counted ? range_forms(e, parts) : std::nullopt;
    const std::string limit = parts.to ? fix_loop_part(e, *parts.to, "to part of loop") : "";
    const std::string step = parts.by ? fix_loop_part(e, *parts.by, "by part of loop") : "1";
    const std::string first =
        !parts.from ? "1"
        : counted   ? (evaluate(e, *parts.from), e.hold(*parts.from, "from part of loop"))
                    : evaluated_text(e, *parts.from);
    const std::string control = parts.identifier
                                    ? e.symbols.id_info(*parts.identifier).c_name
                                    : e.declare_temporary(int_mode, "loop control").name;
    const std::optional<long long> step_number = c_integer(step);
    if (counted)
      head.held = hold_counted_loop(e, *parts.identifier, {first, step, limit, step_number}, forms);
    if (parts.to && step_number && *step_number != 0) {
      head.last_statement = write_entry_test(e, control, first, *step_number, limit);
      begin_loop_statement(e, head.held);
      e.levels.code("for ( ;;");
    } else {
      begin_loop_statement(e, head.held);
      e.levels.code(concat("for ( ", control, " = ", first, parts.to ? ";" : ";;"));
      if (parts.to) head.last_statement = write_limit_test(e, control, step, limit);
    }
    e.levels.code(concat(control, " += ", step, parts.to ? " )" : " ) "));
  }
  e.levels.code("{ ");
  return head;
}

void forall_loop_head(CEmitter& e, std::vector<ForallItem> items, bool copying) {
  std::vector<Walk> walks;
  for (ForallItem& item : items) walks.push_back(plan_walk(e, item));

  const std::string counter = e.declare_temporary(int_mode, "forall loop counter").name;
  e.levels.code(concat(counter, " = ", walks.front().last_turn, ';'));
  // A row within a SKIP has no elements, whatever its bounds say.
  if (copying)
    e.levels.code(
        concat("if ( ", counter, " == 0 && !", walks.front().row, ".data ) ", counter, " = -1;"));
  check_extents(e, counter, walks);
  for (const Walk& walk : walks) e.levels.code(walk.start + ';');
  if (copying && walks.front().dimensions > 1)
    choose_order(e, counter, walks.front(), walks.back());
  else if (copying)
    choose_direction(e, counter, walks.front(), walks.back());

  e.levels.code(concat("for (;", counter, "-- >= 0;"));
  for (const Walk& walk : walks)
    e.levels.code((&walk == &walks.front() ? '(' : ',') + advance(walk));
  e.levels.code(") )");
  e.levels.code("{");
  for (const Walk& walk : walks)
    if (!walk.fetch.empty()) e.levels.code(walk.fetch);
}

}  // namespace vantel::codegen
