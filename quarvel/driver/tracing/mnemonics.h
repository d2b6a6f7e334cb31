// The words by which the listing shows the codes in imperatives. Each function has an answer for a
// value that its type does not name.
#pragma once

#include <string>

#include "quarvel/driver/records/imperative.h"

namespace vantel {

std::string mnemonic(SpecialValue value);
std::string mnemonic(StarterKind kind);
std::string mnemonic(SeparatorKind kind);
std::string mnemonic(TerminatorKind kind);
std::string mnemonic(DeclarationType type);
std::string mnemonic(Warning warning);

// As in " | bits (exit,lab)"; empty when no flag is set.
std::string bits_text(ClauseFlags flags);
std::string bits_text(RoutineFlags flags);

// `mode_field` is how the listing shows the operation's mode.
std::string operation_description(const ApplyOperation& operation, const std::string& mode_field);

}  // namespace vantel
