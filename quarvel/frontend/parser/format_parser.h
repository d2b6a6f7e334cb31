// Format texts are checked, with the units inside them, and then refused: nothing translates them.
#pragma once

#include "quarvel/frontend/parser/parser.h"

namespace vantel::frontend {

void parse_format(Parser& p);

}  // namespace vantel::frontend
