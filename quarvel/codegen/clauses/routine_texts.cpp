// Routine texts. Each is translated where it stands, but into the streams of a new level, so that
// it becomes a C function of its own.

#include "quarvel/codegen/clauses/frames.h"
#include "quarvel/codegen/clauses/leaving_rows.h"
#include "quarvel/codegen/clauses/results.h"
#include "quarvel/codegen/clauses/translator.h"
#include "quarvel/codegen/declarations/identifiers.h"
#include "quarvel/codegen/declarations/labels.h"
#include "quarvel/codegen/declarations/loads.h"
#include "quarvel/codegen/declarations/routines.h"
#include "quarvel/codegen/tracking/kept_variables.h"

namespace vantel::codegen {

void ClauseTranslator::routine_text(Routine routine, OperandStack& stack) {
  spoil_keeping_loops(e_);  // Making its procedure value may allocate.
  const bool global = !needs_environment(routine);
  const Symbols::Scope scope(e_.symbols);
  e_.levels.new_level(routine.declaration_number);
  declare_routine(e_, routine, formal_parameters(routine.mode), global,
                  keep_list_.find(routine.declaration_number));
  routine_entry(e_, routine);

  Value result = unplaced_yield(e_.modes.result_mode(routine.mode));
  leaving_.emplace_back();  // Its body leaves no loop around it.
  phrase(result, routine.flags.has(RoutineFlag::body_is_clause) ? Role::routine_clause
                                                                : Role::routine_result);
  leaving_.pop_back();
  ways_out_.clear();

  // A generator yields only rows that it has allocated, and their elements are not yet set.
  if (e_.levels.has_rowed_name() && result.mode != void_mode &&
      routine.name != message_text(Message::word_generator))
    move_rows_to_heap(e_, result.mode, place_of(e_, result));
  routine_return(e_, routine, result);
  settle_inlining(e_);
  close_environment(e_);
  e_.levels.end_level();
  if (routine.flags.has(RoutineFlag::is_value))
    stack.push(load_value(e_, LoadDeclared{routine.declaration_number}));
}

// Whether the routine may use an outer identifier or label that is not the same for the whole run:
// one of a routine around it, or one that the outermost level declares anew. Of the identifiers it
// uses, it is told the one of the innermost range; the labels follow its head, one declaration for
// each.
bool ClauseTranslator::needs_environment(const Routine& routine) {
  const bool here = e_.levels.current() != global_level || e_.levels.declares_anew();
  // Nothing tells which labels the bounds in a generator routine may jump to.
  if (routine.flags.has(RoutineFlag::generator_routine)) return here;

  bool needs = false;
  if (routine.lifetime > Routine::module_lifetime) {
    // A number that is taken, but not declared yet, is one of the range that is being translated.
    const IdentifierInfo& id = e_.symbols.id_info(routine.lifetime);
    needs = id.name.empty() ? here : id.level != global_level || id.renewed;
  }
  while (const Labdec* label = reader_.look_ahead<Labdec>()) {
    labdec(e_, *label);
    needs = needs || e_.symbols.label(label->label).level != global_level;
    reader_.read_imperative();
  }
  return needs;
}

std::vector<DeclarationNumber> ClauseTranslator::formal_parameters(Mode procedure) {
  std::vector<DeclarationNumber> parameters;
  for (Mode mode : e_.modes.parameter_modes(procedure)) {
    skip_generator_routines();
    const auto* declared = std::get_if<Transiddec>(&reader_.read_imperative());
    ASSERT("COMPILER: TRANSIDDEC (fdec) expected here", declared != nullptr);
    ASSERT("COMPILER: fdec expected", declared->type == DeclarationType::parameter);
    ASSERT("COMPILER: fdec has unexpected mode",
           e_.modes.deflexed_mode(declared->mode) == e_.modes.deflexed_mode(mode));
    transiddec(e_, *declared);
    parameters.push_back(declared->declaration_number);
  }
  return parameters;
}

// The declarer of a parameter may bring a generator routine, which nothing will call.
void ClauseTranslator::skip_generator_routines() {
  while (const Routine* routine = reader_.look_ahead<Routine>()) {
    ASSERT("generator routine", routine->name == message_text(Message::word_generator));
    int open = 0;
    do {
      reader_.read_imperative();
      if (reader_.current_as<Routine>()) ++open;
      if (reader_.at(TerminatorKind::routine_end)) --open;
    } while (open > 0);
  }
}

}  // namespace vantel::codegen
