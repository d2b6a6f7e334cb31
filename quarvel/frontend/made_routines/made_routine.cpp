/*
 * Puts the heading, declarations and end of a made routine, and holds what is needed to restore
 * the current range.
 */
#include "quarvel/frontend/made_routines/made_routine.h"

namespace vantel::frontend {

MadeRoutine::MadeRoutine(Compilation& c, Message name, RoutineFlags flags, Mode mode,
                         DeclarationNumber lifetime)
    : c_(c),
      number_(c.new_routine_number()),
      flags_(flags),
      outer_declaration_count_(c.range().declaration_count),
      outer_separator_flags_(c.range().separator_flags) {
  c.out.put(Routine{message_text(name), flags, mode, number_, lifetime});
}

DeclarationNumber MadeRoutine::declare(DeclarationType type, Mode mode) {
  const DeclaredIdentifier identifier = c_.new_anonymous(mode);
  c_.out.declare(type, identifier);
  return identifier.declaration_number;
}

void MadeRoutine::end() {
  // These two flags pass to the end clause bit for bit, so RoutineFlag and ClauseFlag must use the
  // same bits for them.
  const RoutineFlags repeated = flags_ & (RoutineFlag::generator_routine | RoutineFlag::is_value);
  c_.out.clause(ClausePart::routine_end, no_mode,
                ClauseFlags::from_bits(repeated.bits()) | ClauseFlag::made_by_translator);
  // Numbers used inside the routine may now be given again in the range.
  c_.range().declaration_count = outer_declaration_count_;
  c_.range().separator_flags = outer_separator_flags_;
}

void put_assign(Compilation& c, Mode mode, AssignKind how) {
  c.out.apply(TreeOp::assign, mode.ref(), static_cast<int>(how));
}

void end_statement(Compilation& c) {
  c.out.void_value();
  c.out.semicolon(ClauseFlag::made_by_translator);
}

}  // namespace vantel::frontend
