/*
 * Drives one range from its start to its end. The syntax machine supplies the next action, the
 * table maps it to a handler, and the loop runs until a handler sets ended_.
 */
#include "quarvel/frontend/parser/range/range_parser.h"

#include "quarvel/frontend/parser/recovery.h"

namespace vantel::frontend {

std::vector<UnitValue> parse_range(Parser& p, RangeSetting setting) {
  return RangeParser(p, setting).run();
}

UnitValue range_value(std::vector<UnitValue> results) {
  return results.size() > 1 ? serial_value(std::move(results)) : std::move(results.front());
}

RangeParser::RangeParser(Parser& p, RangeSetting setting)
    : p_(p),
      c_(p.c),
      setting_(setting),
      nesting_(p),
      anchor_(p.range_anchor, p.here()),
      open_(p.c.scopes),
      range_(open_.range()),
      results_(1),
      result_(setting.routine_result) {
  // Labels read ahead of the range become its own, and the parser keeps none.
  range_.labels = std::exchange(p.ahead_labels, {});
}

std::vector<UnitValue> RangeParser::run() {
  try {
    while (!ended_) perform(RangeAction{p_.next_action(ReadingMode::phrase)});
  } catch (const RangeGivenUp&) {
    // One empty value must remain, as range_value takes the front.
    results_.assign(1, {});
  }
  // Returns what loop_start borrowed.
  if (is_loop_) range_.outer->labels = std::move(range_.labels);
  return std::move(results_);
}

// clang-format off
#define ACTION(name, handler) {RangeAction::name, &RangeParser::handler},
#define ACTION_FROM(name, number, handler) ACTION(name, handler)
constexpr ActionTable<RangeParser> RangeParser::actions_ = action_table<RangeParser, RangeAction>({
#include "quarvel/frontend/syntax/range_actions.def"
}, &RangeParser::not_mine);
// clang-format on

}  // namespace vantel::frontend
