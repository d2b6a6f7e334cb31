// What every function that writes C is handed: the tables of the translation, and the ways in which
// an evaluated value becomes text. Asking for a text may itself write statements, which then stand
// before whatever statement the text goes into.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "quarvel/codegen/c_text.h"
#include "quarvel/codegen/modes/c_types.h"
#include "quarvel/codegen/modes/mode_table.h"
#include "quarvel/codegen/state/growing.h"
#include "quarvel/codegen/state/kept_variables.h"
#include "quarvel/codegen/state/levels.h"
#include "quarvel/codegen/state/proven_loops.h"
#include "quarvel/codegen/state/symbols.h"
#include "quarvel/codegen/state/value.h"
#include "quarvel/driver/code_generator_services.h"

namespace vantel::codegen {

struct CEmitter {
  const CodeGeneratorServices& driver;
  const ModeInfoTable& modes;
  CTypes& types;
  Levels& levels;
  Symbols& symbols;

  // Shown each value that is evaluated while the tracer is on.
  std::function<void(const TracedValue&, TracePhase)> trace_hook;
  // The text of a variable of the program where a loop may keep it in a local of its own (see
  // tracking/kept_variables.h). Those loops lie above the emitter, and the code generator hands
  // it this.
  std::optional<std::string> (*kept_variable_text)(CEmitter& e, const IdentifierInfo& id);
  // Counts the assignments that have been left inside an expression, not written as statements.
  int embedded_assignments = 0;
  int evaluations_under_way = 0;  // Values begun and not finished.
  int evaluator_depth = 0;        // Calls of evaluate that have not returned.
  // The loops whose code is held back, the innermost last.
  std::vector<HeldLoop> held_loops;
  int loops_numbered = 0;
  SteppingLoads stepping_loads;
  ConstantBounds constant_bounds;
  GrowingStrings growing_strings;
  std::unordered_set<int> plain_callers;  // The modes whose plain callers are written (calls.cpp).
  KeptVariables kept_variables;

  std::string cfragment(const Value& value);
  // Fit to be an operand.
  std::string bracketed_cfragment(const Value& value);
  // The variable that a name refers to. The name is made a temporary first.
  std::string variable_text(Value& name, std::string_view purpose = default_purpose);
  // A name that is to be followed, fit to be an operand. Where it is NIL, the C compiler must not
  // see so, or it would take the access away, which has to fault.
  std::string followed_name(const Value& name);
  // The descriptor of a row or vector, whose fields are to be read: for one that cannot change, the
  // copy that the current function keeps of it. A descriptor that is passed on whole lies in
  // memory, and the C compiler reads its fields again after every call and every store through a
  // pointer; the copy is never passed on, nor is its address taken, so that its fields stay in
  // registers.
  std::string descriptor_fields(const Value& row);
  // The variable of a procedure that cannot change while the current function runs, and is set
  // before its statements begin, as a parameter is; empty for any other procedure.
  std::string settled_procedure(const Value& procedure);

  void write_statement(std::string_view text) { levels.code(concat(text, " ;")); }

  // A new variable of the current function. Its purpose becomes a comment, if those are asked for.
  Temporary declare_temporary(Mode mode, std::string_view purpose,
                              std::string_view initialiser = "");
  // The same, for a type of the library that no mode has. Returns its name.
  std::string declare_c_temporary(std::string_view c_type, std::string_view purpose);

  // Works the value out now, once, so that its text may be used freely. An identifier or a
  // temporary is left as it is. Returns the text.
  std::string make_temporary(Value& value, std::string_view purpose = default_purpose);
  // The same for a variable's value too, which a later effect could change. What is left as it is
  // gives the same wherever it is read: a constant, a temporary or the address of a variable.
  std::string hold(Value& value, std::string_view purpose);
  bool is_fixed(const Value& value) const;

  static constexpr std::string_view default_purpose = "YIELD";
};

// Whether a C object of this representation is small enough for registers: a scalar, a pointer, a
// procedure value or a descriptor. Structures, unions and istructs may be large.
bool fits_registers(const CEmitter& e, Mode representation);

// Every identifier of a row that holds one descriptor for as long as it is in scope gets the copy
// that descriptor_fields reads, set where the identifier is declared.
void copy_descriptor_fields(CEmitter& e, const IdentifierInfo& id);
// C that names the identifier may have given it another value, which the copies must follow.
void refresh_copies(CEmitter& e, const Value& identifier);

// A closure reads the values of its environment into variables of its own on entry: nothing changes
// an environment once its routine can be called. The C compiler may then keep them in registers,
// where it would read a field again after every store that might alias it. Large values are left in
// the environment, and so are the jump buffers of labels.
inline bool is_read_on_entry(const CEmitter& e, Mode mode) {
  return fits_registers(e, e.types.value_representation(mode));
}

}  // namespace vantel::codegen
