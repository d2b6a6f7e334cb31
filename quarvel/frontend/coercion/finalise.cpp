#include "quarvel/frontend/coercion/finalise.h"

#include <span>
#include <utility>

#include "quarvel/frontend/coercion/balance.h"
#include "quarvel/frontend/coercion/coerce.h"

namespace vantel::frontend {
namespace {

// Where a value stands, which tells the code generator whether a clause needs a place of its own.
enum class Position {
  alone,
  within,  // An enquiry, or an element of a display.
  result,  // It is the value of the clause around it.
};

// Each of the functions below gives `dontpull` if the value may hold rows, or else no flags.
ClauseFlags finalise(Compilation& c, UnitValue& value, Mode mode, Position position);

int result_param(Mode mode, Position position) {
  return ClauseMode(mode, position == Position::result).number();
}

// Puts the marks of one clause or display, each of which also tells of the part before it.
class PartWriter {
 public:
  explicit PartWriter(Compilation& c) : c_(c) {}

  void put_part(UnitValue& part, ClauseMode mode, int param, Position position) {
    c_.out.clause(part.kind, mode, part.flags.without(ClauseFlag::holds_rows) | last_, param);
    last_ = finalise(c_, part, mode.mode, position);
    all_ |= last_;
  }

  ClauseFlags put_end(ClausePart terminator, int param, SourcePlace end) {
    c_.out.put(ClauseItem{terminator, no_mode, last_, param, end.line});
    return all_;
  }

 private:
  Compilation& c_;
  ClauseFlags last_;
  ClauseFlags all_;
};

ClausePart terminator_of(ClausePart starter) {
  switch (starter) {
    case ClausePart::if_: return ClausePart::fi;
    case ClausePart::case_: return ClausePart::esac;
    case ClausePart::conformity_case: return ClausePart::conformity_esac;
    default: return ClausePart::end;  // Only these three have closing words of their own.
  }
}

// What the second mark of a clause carries: the number of parts that follow the first, or if the
// last of them is an OUT part, minus the number of the others.
int announced_parts(const UnitValue& clause) {
  const int later = static_cast<int>(clause.parts.size()) - 1;
  const ClausePart last = clause.parts.back().kind;
  return last == ClausePart::out || last == ClausePart::conformity_out ? 1 - later : later;
}

ClauseFlags finalise_clause(Compilation& c, UnitValue& value, Mode mode, Position position) {
  const int result = result_param(mode, position);
  PartWriter writer(c);
  writer.put_part(value.parts.front(),
                  {value.is_serial() ? mode : value.mode, position != Position::alone}, result,
                  value.is_serial() ? Position::result : Position::within);
  int number = 0;
  for (UnitValue& part : std::span(value.parts).subspan(1)) {
    ++number;
    writer.put_part(part, mode, number == 1 ? announced_parts(value) : number, Position::result);
  }
  const ClauseFlags rows =
      writer.put_end(terminator_of(value.parts.front().kind), result, value.end);
  value = {.mode = mode, .end = value.end};
  return rows;
}

// `modes` has the mode of each element.
ClauseFlags put_elements(Compilation& c, UnitValue& display, Mode mode,
                         const std::vector<Mode>& modes, Position position) {
  const int result = result_param(mode, position);
  PartWriter writer(c);
  for (std::size_t i = 0; i < modes.size() && i < display.parts.size(); ++i) {
    const bool is_first = i == 0;
    writer.put_part(display.parts[i], {modes[i], is_first && position != Position::alone},
                    is_first ? result : static_cast<int>(i) + 1, Position::within);
  }
  if (modes.size() != display.parts.size())
    c.reporter.report_at(display.end, Message::cannot_coerce_collateral, mode);
  display = {.mode = mode, .end = display.end};
  return writer.put_end(ClausePart::collateral_end, result, display.end);
}

// The mode of a display as `depth` ISTRUCTs, one inside another. Its first element decides the
// shape of all, and a value that is no display stands for a display of one element.
Mode collateral_istruct_mode(Compilation& c, const UnitValue& value, Mode element, int depth) {
  if (depth == 0) return element;
  if (value.is_display()) {
    const Mode inner = collateral_istruct_mode(c, value.parts.front(), element, depth - 1);
    return c.modes.find_istruct_mode(inner, static_cast<int>(value.parts.size()));
  }
  if (value.is_composite())
    return collateral_istruct_mode(c, value.alternatives().front(), element, depth);
  const Mode own = c.modes.strip_procs(value.mode);
  if (nested_element(c.modes, own, depth) == element) return own;
  return c.modes.find_istruct_mode(collateral_istruct_mode(c, value, element, depth - 1), 1);
}

// The display is built as an ISTRUCT, which is then coerced.
ClauseFlags finalise_row_display(Compilation& c, UnitValue& value, Mode mode, Position position) {
  const auto* row = c.modes.as<RowMode>(mode);
  const Mode istruct =
      collateral_istruct_mode(c, value, c.modes.innermost_element(mode), row ? row->dimensions : 1);
  const std::vector<Mode> elements(value.parts.size(), c.modes.innermost_element(istruct));
  const ClauseFlags rows =
      put_elements(c, value, istruct, elements, istruct == mode ? position : Position::alone);
  coerce(c, value, mode);
  return c.modes.as<IstructMode>(mode) ? rows : ClauseFlag::holds_rows;
}

ClauseFlags finalise_display(Compilation& c, UnitValue& value, Mode mode, Position position) {
  if (mode == void_mode)
    return put_elements(c, value, mode, std::vector(value.parts.size(), void_mode), position);
  if (c.modes.as<StructMode>(mode))
    return put_elements(c, value, mode, components_of(c.modes[mode]), position);
  if (c.modes.innermost_element(mode)) return finalise_row_display(c, value, mode, position);

  // A display that keeps the mode `collateral` is reported by whatever wanted its value.
  if (mode != collateral_mode)
    c.reporter.report_at(value.end, Message::cannot_coerce_collateral, mode);
  value = {.mode = mode, .end = value.end};
  return {};
}

ClauseFlags finalise(Compilation& c, UnitValue& value, Mode mode, Position position) {
  for (const Labdec& label : value.labels) c.out.put(label);
  value.labels.clear();
  if (value.flags.has(ClauseFlag::segment)) c.out.splice_segment();

  if (value.is_display()) return finalise_display(c, value, mode, position);
  if (value.is_composite()) return finalise_clause(c, value, mode, position);
  coerce(c, value, mode);
  return std::exchange(value.flags, {}) & ClauseFlag::holds_rows;
}

}  // namespace

void coerce_collateral(Compilation& c, UnitValue& value, Mode mode) {
  finalise(c, value, mode, Position::alone);
}

void finalise_balanced(Compilation& c, UnitValue& value) {
  coerce_collateral(c, value, c.modes.base_mode(balanced_mode(c, value)));
}

}  // namespace vantel::frontend
