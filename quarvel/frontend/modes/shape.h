// What a declarer says beyond its mode: how to make an object of it. Rows need their bounds, so a
// declarer with actual bounds anywhere inside gets a generator routine that evaluates them.
#pragma once

#include <vector>

#include "quarvel/driver/records/declaration_number.h"
#include "quarvel/driver/records/mode.h"

namespace vantel::frontend {

struct Generator;

// Copies of a shape share its generator, so its bounds are compiled into one routine only.
struct Shape {
  Mode mode = fault_mode;
  Generator* generator = nullptr;  // Null when there is nothing to evaluate.
};

struct Generator {
  enum class Stage {
    undefined,  // Of an indication whose declarer has not been read.
    wanted,     // Its bounds wait on the next stream.
    routine,    // `declaration_number` is the routine.
    variable,   // `declaration_number` is a variable that holds the routine.
  };

  Stage stage = Stage::undefined;
  DeclarationNumber declaration_number = no_declaration;
  std::vector<Shape> components;  // One for each field, or that of the innermost element.
};

}  // namespace vantel::frontend
