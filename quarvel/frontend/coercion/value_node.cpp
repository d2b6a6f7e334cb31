/*
 * Builds the trees of parts that stand for clauses and displays, and closes the segments that hold
 * their code. The builders mark the role of each part by its kind, which is how UnitValue later
 * tells a series, a choice and a display apart. close_value then ends a unit's segment and gives
 * its nested parts theirs.
 */
#include "quarvel/frontend/coercion/value_node.h"

#include <utility>

namespace vantel::frontend {
namespace {

// The parts' code lies two streams up once their clause has ended. Each gets a segment on this
// stream that only passes the reader on to it.
void close_segments(Compilation& c, const UnitValue& value) {
  for (const UnitValue& part : value.parts) {
    if (part.flags.has(ClauseFlag::segment)) {
      c.out.splice_segment();
      c.out.end_segment();
    }
    close_segments(c, part);
  }
}

}  // namespace

// Needs at least one result. The first must be the last unit of the clause, as it becomes `begin`
// and supplies the end.
UnitValue serial_value(std::vector<UnitValue> results) {
  for (UnitValue& result : results) result.kind = ClausePart::exit;
  results.front().kind = ClausePart::begin;
  const SourcePlace end = results.front().end;
  return {.parts = std::move(results), .end = end};
}

UnitValue choice_value(Mode enquiry, std::vector<UnitValue> parts) {
  return {.mode = enquiry, .parts = std::move(parts)};
}

UnitValue display_value(std::vector<UnitValue> elements) {
  for (UnitValue& element : elements) element.kind = ClausePart::collateral_comma;
  elements.front().kind = ClausePart::collateral_begin;
  return {.parts = std::move(elements)};
}

// A value that has the flag already is skipped together with its parts.
void unshare_value(UnitValue& value) {
  if (value.flags.has(ClauseFlag::outlives_unit)) return;
  for (UnitValue& part : value.parts) unshare_value(part);
  value.flags |= ClauseFlag::outlives_unit;
}

void close_value(Compilation& c, UnitValue& value) {
  // These tests must precede the setting of `segment` below, or each simple value would look like
  // one whose code already lies in a segment.
  if (!value.is_composite() && value.flags.has(ClauseFlag::sequenced)) {
    std::vector<UnitValue> series;
    series.push_back(std::move(value));
    value = serial_value(std::move(series));
    value.flags = ClauseFlag::outlives_unit;
  } else if (!value.is_composite() && value.flags.has(ClauseFlag::segment)) {
    c.out.splice_segment();
  }
  value.flags |= c.range().flags | ClauseFlag::segment;
  c.out.end_segment();
  close_segments(c, value);
}

}  // namespace vantel::frontend
