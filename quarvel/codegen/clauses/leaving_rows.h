// A row that is made of a name, such as a slice of a STRUCT 80 CHAR variable, has its elements
// where the variable is, and dereferencing it moves nothing. If that is the C stack, a routine that
// yields the row must move them to the heap before it returns.
#pragma once

#include <string>

#include "quarvel/codegen/emitter.h"

namespace vantel::codegen {

// Gives fresh elements to every row within the value whose C variable is `place`.
void move_rows_to_heap(CEmitter& e, Mode mode, const std::string& place);

}  // namespace vantel::codegen
