// A spec as the driver sees it: a list of entries, whose modes are mere numbers. Giving them a
// meaning is the front end's business.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quarvel/driver/modules/spec_bytes.h"
#include "quarvel/driver/records/mode.h"
#include "quarvel/driver/tracing/component_trace.h"

namespace vantel {

struct SpecEntry {
  SpecKind kind;
  std::string name;  // Empty for a mode entry.
  std::string description;
  std::vector<Mode> modes;     // Those that it names, but not the one that it describes.
  std::optional<Mode> result;  // Of a procedure mode or an operator.
};

// An entry of unknown kind is the last.
std::vector<SpecEntry> spec_outline(const SpecBytes& spec);

// What the C of the users of a spec depends on besides the spec: the length naming of its module,
// if it names a mode of a length other than 0, and how the module delivers structured values, if
// it has a procedure or an operator whose result may be one.
struct SpecDependence {
  bool on_length_naming = false;
  bool on_result_delivery = false;

  bool on_anything() const { return on_length_naming || on_result_delivery; }
  // Whether users made for a module translated as `made` serve one translated as `remade`. Where
  // nothing is known of one, only if they depend on nothing.
  bool holds_for(const std::optional<InterfaceOptions>& made,
                 const std::optional<InterfaceOptions>& remade) const;
};

SpecDependence dependence_of(const SpecBytes& spec);

void print_decoded_spec(const SpecBytes& spec, const ComponentTrace& trace);

}  // namespace vantel
