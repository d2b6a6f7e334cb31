// The value of a unit. The mode of a clause or a display depends on where it stands, which is known
// only after its code has been put. So each of its parts is written as a segment of the next
// stream, and the value stays a tree of those parts until coerce_collateral finalises it.
#pragma once

#include <span>
#include <vector>

#include "quarvel/frontend/state/compilation.h"

namespace vantel::frontend {

struct UnitValue {
  Mode mode = fault_mode;  // With parts: that of the enquiry of a choice clause, or else unused.
  ClauseFlags flags = {};
  ClausePart kind = ClausePart::begin;  // The mark that goes before it as a part of another value.
  std::vector<UnitValue> parts = {};
  std::vector<Labdec> labels = {};  // Are declared when it is finalised.
  SourcePlace end = {};             // Of its last symbol, once that is known.

  bool is_composite() const { return !parts.empty(); }
  bool is_display() const {
    return is_composite() && parts.front().kind == ClausePart::collateral_begin;
  }
  bool is_serial() const { return is_composite() && parts.front().kind == ClausePart::begin; }
  bool is_choice() const { return is_composite() && !is_display() && !is_serial(); }

  // The parts one of which gives the value of a clause.
  std::span<const UnitValue> alternatives() const {
    return std::span(parts).subspan(is_choice() ? 1 : 0);
  }
};

// The value of a serial clause: its last unit, of kind begin, and then those of kind exit.
UnitValue serial_value(std::vector<UnitValue> results);

// The first part is the enquiry, of kind if_, case_ or caseu, and each later one has its kind too.
UnitValue choice_value(Mode enquiry, std::vector<UnitValue> parts);

// Gives the elements their kinds.
UnitValue display_value(std::vector<UnitValue> elements);

// Marks, with the flag `heap`, a value that outlives its unit.
void unshare_value(UnitValue& value);

// Ends the segment of the last unit of a serial clause, whose flags the value takes.
void close_value(Compilation& c, UnitValue& value);

}  // namespace vantel::frontend
