// IdentifierValue declarations. An identity whose value is known before the program runs, or that
// only renames something global, becomes a C macro. Everything else becomes a C variable: a global
// one at level 0, otherwise one at the head of its function.
#pragma once

#include "quarvel/codegen/declarations/kept_links.h"
#include "quarvel/codegen/emitter.h"

namespace vantel::codegen {

constexpr bool has_initial_value(DeclarationType type) {
  return type == DeclarationType::identity || type == DeclarationType::initialised_variable;
}

// `value` is the evaluated initial value, for the types that have one, and otherwise null. `kept`
// is null unless the module keeps this declaration.
void transiddec(CEmitter& e, const Transiddec& declaration, const Value* value = nullptr,
                const KeptLink* kept = nullptr);

// The identifier of an alternative of a conformity clause, which gets its value out of `united`.
void ccdec(CEmitter& e, const Transiddec& declaration, const Value& united, int member);

// Makes the entry for an identifier of the current level, without writing any C.
IdentifierInfo& declare_identifier(CEmitter& e, const Transiddec& declaration,
                                   const KeptLink* kept = nullptr);

// Writes the C variable of an identifier that has its entry, and its initialisation if given.
void declare_variable(CEmitter& e, IdentifierInfo& id, const Value* value);

}  // namespace vantel::codegen
