// "(INT a, b" may begin a closed clause or a routine text, and only the symbol after it tells
// which. The look-ahead reads that far. A declarer cannot be analysed twice, since that puts code,
// so it is replayed as one symbol, with the names behind it.
#pragma once

#include "quarvel/frontend/parser/parser.h"

namespace vantel::frontend {

// At an opening bracket, which it leaves as the symbol `open` or `routine_open`.
void classify_phrase(Parser& p);

}  // namespace vantel::frontend
