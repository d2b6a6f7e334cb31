// Inside a format text every letter is a symbol by itself and a number is a replicator.
#pragma once

#include "quarvel/frontend/lexis/lexer.h"

namespace vantel::frontend {

// A character that belongs in no format text gives Symbol::none, and stays unread.
Code next_format_symbol(SourceLine& line, Lexer& lexer, Reporter& reporter);

}  // namespace vantel::frontend
