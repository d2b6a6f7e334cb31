// The frame of a routine that the front end writes itself, in the midst of the phrase that needs
// it. Its identifiers are numbered on from those of the current range, which gets the numbers back.
#pragma once

#include "quarvel/frontend/state/compilation.h"

namespace vantel::frontend {

class MadeRoutine {
 public:
  // Puts the heading.
  MadeRoutine(Compilation& c, Message name, RoutineFlags flags, Mode mode,
              Decno lifetime = no_decno);

  Decno number() const { return number_; }

  // Declares the next anonymous identifier.
  Decno declare(DeclarationType type, Mode mode);

  // Puts the end, and leaves the range as it was found.
  void end();

 private:
  Compilation& c_;
  Decno number_;
  RoutineFlags flags_;
  Decno outer_declaration_count_;
  ClauseFlags outer_separator_flags_;
};

void put_assign(Compilation& c, Mode mode, AssignKind how);

// Voids the value put last, and puts a semicolon.
void end_statement(Compilation& c);

}  // namespace vantel::frontend
