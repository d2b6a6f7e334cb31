// What becomes of the value of a phrase. It goes to a yield: a Value whose mode is the one wanted
// (VOID if none is), and which is the C place for it. A yield that is still Empty becomes a
// temporary when its first value arrives, so the parts of a choice clause all find the same one.
#pragma once

#include <string>
#include <string_view>

#include "quarvel/codegen/emitter.h"
#include "quarvel/codegen/values/operand_stack.h"

namespace vantel::codegen {

inline Value unplaced_yield(Mode mode) { return {mode, no_flags, Empty{}}; }

// The text of the yield's place, which is declared now if there is none yet.
std::string place_of(CEmitter& e, Value& yield, std::string_view purpose = "clause result");

// These four empty the stack. A list of procedure variables leaves an assignation for each of them
// below the phrase's own value, and those are written as statements first.
Value evaluate_phrase(CEmitter& e, OperandStack& stack);
void evaluate_no_result(CEmitter& e, OperandStack& stack);
void evaluate_result(CEmitter& e, OperandStack& stack, Value& yield);
// The yield becomes the value's own text, which must then be used once, and at once.
void evaluate_simple_enquiry(CEmitter& e, OperandStack& stack, Value& yield);

// The text by which a clause tests its enquiry.
std::string enquiry_text(CEmitter& e, const Value& enquiry);

}  // namespace vantel::codegen
