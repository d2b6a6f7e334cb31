// A spec as the driver sees it: a list of entries, whose modes are mere numbers. Giving them a
// meaning is the front end's business.
#pragma once

#include <string>
#include <vector>

#include "vantel/driver/modules/spec_bytes.h"
#include "vantel/driver/tracing/component_trace.h"

namespace vantel {

struct SpecEntry {
  SpecKind kind;
  std::string name;  // Empty for a mode entry.
  std::string description;
};

// An entry of unknown kind is the last.
std::vector<SpecEntry> spec_outline(const SpecBytes& spec);

void print_decoded_spec(const SpecBytes& spec, const ComponentTrace& trace);

}  // namespace vantel
