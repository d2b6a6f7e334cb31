// All that the front end knows of the module so far, apart from where it is in the text. The
// parser's actions and everything that they call work on this one record.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <unordered_map>

#include "quarvel/driver/front_end_services.h"
#include "quarvel/frontend/modes/mode_table.h"
#include "quarvel/frontend/modes/shape.h"
#include "quarvel/frontend/reporting/reporter.h"
#include "quarvel/frontend/state/emitter.h"
#include "quarvel/frontend/state/scopes.h"

namespace vantel::frontend {

// Each is the last number given out.
struct Counters {
  DeclarationNumber routine = routine_base;
  DeclarationNumber library_identifier = library_base;
  int label = Labdec::outer_label;
  int module = 0;
  int context_module = 0;
};

struct Straightening {
  bool possible;
  DeclarationNumber routine = no_declaration;  // Until it is first needed.
};

struct Compilation {
  explicit Compilation(const FrontEndServices& services);
  Compilation(const Compilation&) = delete;

  Range& range() { return scopes.range(); }

  // An identifier of the compiler's own, with the next number of the current range.
  DeclaredIdentifier new_anonymous(Mode mode);
  DeclarationNumber new_identifier_number();
  DeclarationNumber new_routine_number();
  int new_label_number();
  // Notes where the numbers of identifiers, or of those from the library, run out, once the last
  // one given out is known.
  void note_identifiers(DeclarationNumber last);
  void note_library_identifiers();

  // Notes that the phrase calls something, which matters if the result brings rows with it.
  void note_call(Mode result);

  TableSizes table_sizes() const;

  const FrontEndServices& services;
  Reporter reporter;
  ImperativeEmitter out;
  ModeBuilder modes;
  Scopes scopes;
  Counters counters;

  bool at_decs_level = false;           // In a DECS module, and in none of its routine texts.
  bool made_anonymous_routine = false;  // Set with each generator routine.

  std::unordered_map<int, SourcePlace> first_jumps;     // By label, for a label that is never set.
  std::unordered_map<int, SourcePlace> label_settings;  // By label, where it is first set.
  // Where each class of numbers ran out.
  std::optional<SourcePlace> identifiers_exhausted;  // Identifiers and labels share a limit.
  std::optional<SourcePlace> routines_exhausted;
  std::optional<SourcePlace> library_exhausted;

  std::deque<Generator> generators;
  std::map<Mode, DeclarationNumber> copy_routines;
  std::map<std::pair<Mode, Mode>, Straightening> straightenings;  // By STRAIGHT mode and source.
};

}  // namespace vantel::frontend
