// The frame of a routine that the front end writes itself, in the midst of the phrase that needs
// it. Its identifiers are numbered on from those of the current range, which gets the numbers back.
#pragma once

#include "quarvel/frontend/state/compilation.h"

namespace vantel::frontend {

class MadeRoutine {
 public:
  // Puts the heading.
  MadeRoutine(Compilation& c, Message name, RoutineFlags flags, Mode mode,
              DeclarationNumber lifetime = no_declaration);

  DeclarationNumber number() const { return number_; }

  // Declares the next anonymous identifier.
  DeclarationNumber declare(DeclarationType type, Mode mode);

  // Puts the end, and leaves the range as it was found.
  void end();

 private:
  Compilation& c_;
  DeclarationNumber number_;
  RoutineFlags flags_;
  DeclarationNumber outer_declaration_count_;
  ClauseFlags outer_separator_flags_;
};

void put_assign(Compilation& c, Mode mode, AssignKind how);

// Voids the value put last, and puts a semicolon.
void end_statement(Compilation& c);

}  // namespace vantel::frontend
