#include "vantel/frontend/state/compilation.h"

#include "vantel/frontend/modes/mode_text.h"

namespace vantel::frontend {

Compilation::Compilation(const FrontEndServices& services)
    : services(services),
      reporter(services, [this](Mode mode) { return mode_text(*this, mode); }),
      out(services),
      modes(reporter) {}

Identifier Compilation::new_anonymous(Mode mode) {
  const Decno decno = ++range().declaration_count;
  scopes.count_identifiers();
  return {message_text(Message::word_anonymous), decno, range().level, mode};
}

// Too many routines are reported once the module is read, where the first one too many began.
Decno Compilation::new_routine_number() {
  if (++counters.routine == library_base) routines_exhausted = reporter.here();
  return counters.routine;
}

void Compilation::note_call(Mode result) {
  if (modes.mode_class(result).has_rows()) range().separator_flags |= ClauseFlag::dyproc;
}

TABLESIZES Compilation::table_sizes() const {
  return {.routines = counters.routine - routine_base,
          .modes = modes.count(),
          .labels = counters.label,
          .identifiers = scopes.identifier_count(),
          .modules = counters.module,
          .library_identifiers = counters.library_identifier - library_base};
}

}  // namespace vantel::frontend
