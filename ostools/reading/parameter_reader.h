// Reading a command's parameters by its syntax.
//
// This is recursive descent without backtracking: a reader that does not find its kind has read
// nothing, but what earlier items of a sequence have read stays read.
#pragma once

#include "oslib/line_channel.h"
#include "ostools/reading/parameters.h"
#include "ostools/reading/scanner.h"
#include "ostools/reading/syntax.h"

namespace ostools {

// Reads up to the comma that ends the command. Each step is shown on `trace`, if there is one.
ParseValue read_parameters(Scanner& scanner, const ReaderTable& readers, const Syntax& syntax,
                           oslib::LineChannel* trace = nullptr);

}  // namespace ostools
