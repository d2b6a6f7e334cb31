/*
 * Hands out the numbers of identifiers, routines and labels, and notes the place where a kind of
 * number runs out without ending the compilation. A number past its limit is still returned, so
 * callers carry on. Places come from the reporter, so a note is only as exact as the moment of the
 * call.
 */
#include "quarvel/frontend/state/compilation.h"

#include "quarvel/frontend/state/mode_text.h"

namespace vantel::frontend {

// The lambda holds the address of this record, which therefore cannot be copied, and modes takes
// the reporter, which has to be declared before it.
Compilation::Compilation(const FrontEndServices& services)
    : services(services),
      reporter(services, [this](Mode mode) { return mode_text(*this, mode); }),
      out(services),
      modes(reporter) {}

DeclaredIdentifier Compilation::new_anonymous(Mode mode) {
  const DeclarationNumber declaration_number = new_identifier_number();
  scopes.count_identifiers();
  return {message_text(Message::word_anonymous), declaration_number, range().level, mode};
}

// Running out of numbers is reported once the module is read, where the first one too many was
// wanted.
DeclarationNumber Compilation::new_identifier_number() {
  // An inner range starts from a copy of this count that is never written back, so ranges side by
  // side reuse the same numbers.
  note_identifiers(++range().declaration_count);
  return range().declaration_count;
}

DeclarationNumber Compilation::new_routine_number() {
  // The counter rises by one a call, so equality holds once and the first place is kept.
  if (++counters.routine == library_base) routines_exhausted = reporter.report_place();
  return counters.routine;
}

int Compilation::new_label_number() {
  if (++counters.label > label_limit - label_base && !identifiers_exhausted)
    identifiers_exhausted = reporter.report_place();
  return counters.label;
}

void Compilation::note_identifiers(DeclarationNumber last) {
  if (last >= routine_base && !identifiers_exhausted)
    identifiers_exhausted = reporter.report_place();
}

void Compilation::note_library_identifiers() {
  if (counters.library_identifier >= generator_base && !library_exhausted)
    library_exhausted = reporter.report_place();
}

void Compilation::note_call(Mode result) {
  if (modes.mode_class(result).has_rows()) range().separator_flags |= ClauseFlag::calls_row_result;
}

TableSizes Compilation::table_sizes() const {
  return {.routines = counters.routine - routine_base,
          .modes = modes.count(),
          .labels = counters.label,
          .identifiers = scopes.identifier_count(),
          .modules = counters.module,
          .library_identifiers = counters.library_identifier - library_base};
}

}  // namespace vantel::frontend
