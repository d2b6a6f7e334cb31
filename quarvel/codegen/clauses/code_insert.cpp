/*
 * Writes C code given in the source into the output, with its parameters and its result reachable
 * by name. Each name becomes a macro, defined just before the inserted text and removed just after
 * it, so that it cannot alter the C that follows.
 */
#include "quarvel/codegen/clauses/code_insert.h"

#include <optional>

#include "quarvel/codegen/clauses/results.h"
#include "quarvel/codegen/tracking/kept_variables.h"
#include "quarvel/codegen/tracking/proven_loops.h"

namespace vantel::codegen {
namespace {

struct Macro {
  std::string name;
  std::string text;
};

// The insert sees the same C object from whichever routine it is in, and reaches a non-local as the
// routine's own code does: through the copy that the routine read on entry, if it made one.
std::optional<Macro> parameter_macro(CEmitter& e, const Value& parameter) {
  // For a non-local with the C name x, the macro's text is NL(x), or plain x where the routine
  // read a copy on entry.
  const bool non_local = parameter.flags.has(ValueFlag::non_local);
  const auto seen_from_here = [&](const std::string& c_name, Mode mode) {
    return non_local && !is_read_on_entry(e, mode) ? nl_text(c_name) : c_name;
  };
  if (const RoutineValue* value = parameter.as<RoutineValue>()) {
    const RoutineInfo& routine = e.symbols.routine(value->declaration_number);
    // An invented name is not one that the insert could use, so the caller reports an error.
    if (is_invented(routine.name)) return std::nullopt;
    return Macro{c_spelling(routine.name), seen_from_here(routine.c_name, routine.mode)};
  }
  if (const IdentifierValue* value = parameter.as<IdentifierValue>()) {
    const IdentifierInfo& id = e.symbols.id_info(value->declaration_number);
    if (!non_local) return Macro{c_spelling(id.name), id.c_name};
    // A non-local whose representation differs from that of its value is held by address, so the
    // macro dereferences it, as in (*NL(x)).
    const bool by_address = id.representation_mode != e.types.value_representation(id.mode);
    const std::string text = seen_from_here(id.c_name, id.mode);
    return Macro{c_spelling(id.name), by_address ? concat("(*", text, ')') : text};
  }
  return std::nullopt;
}

}  // namespace

Value code_insert(CEmitter& e, const LoadCode& code, const std::vector<Value>& parameters) {
  std::vector<Macro> macros;
  for (const Value& parameter : parameters) {
    // A parameter that has no usable name is reported and passed over, so one call reports all of
    // them.
    if (std::optional<Macro> macro = parameter_macro(e, parameter))
      macros.push_back(std::move(*macro));
    else
      e.driver.diagnostics.error_message(Message::code_parameter_not_identifier);
  }
  Value result = unplaced_yield(code.mode);
  // The insert delivers by assigning to RESULT, so the yield needs a place before the text is
  // written. A void insert has no such macro.
  if (code.mode != void_mode)
    macros.push_back({"RESULT", place_of(e, result, "yeild of code insert")});

  note_collection(e);  // The inserted C may call anything.
  spoil_keeping_loops(e);
  for (const Macro& macro : macros) e.levels.code(concat("#define ", macro.name, ' ', macro.text));
  e.levels.code(braces(code.text));
  for (auto macro = macros.rbegin(); macro != macros.rend(); ++macro)
    e.levels.code("#undef " + macro->name);
  // The insert may have assigned to its parameters, so copies made earlier could be out of date.
  for (const Value& parameter : parameters) refresh_copies(e, parameter);
  return result;
}

}  // namespace vantel::codegen
