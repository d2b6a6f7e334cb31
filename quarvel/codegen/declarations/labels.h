// Labels. A jump within a function is a goto. A label that another function jumps to also gets a
// jump buffer, which its own function sets on entry.
#pragma once

#include "quarvel/codegen/emitter.h"

namespace vantel::codegen {

// Declares a label, or sets one at this point of the code.
void labdec(CEmitter& e, const Labdec& label);

// Gives the label its jump buffer, if it has none yet.
void label_setup(CEmitter& e, LabelInfo& label);

}  // namespace vantel::codegen
