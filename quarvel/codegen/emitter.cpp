/*
 * Turns evaluated values into C text, and writes the declarations and statements that such a text
 * relies on. The form of a value picks the renderer, which compares the REFs of the C variable
 * with those of the wanted mode and adds "*" or "&" to suit. New variables are declared at the
 * head of the current function's block and set there or by a statement. The copies of outermost
 * objects and of row descriptors are kept in tables of the current level, keyed by the C text they
 * stand for, so a lookup must use the same text as the entry. Finish asking for a text before
 * writing the statement that contains it.
 */
#include "quarvel/codegen/emitter.h"

#include "quarvel/driver/records/match.h"

namespace vantel::codegen {
namespace {

constexpr int max_ref_level = 31;

// How many pointers lie between a C variable and the value wanted of it; -1 for its address.
int id_ref_level(const CEmitter& e, Mode wanted, Mode variable) {
  // A C variable that is an INT, wanted as REF INT, gives 0 - 1 = -1, its address; wanted as INT
  // it gives 0. A variable that holds a REF INT, wanted as INT, gives 1, one pointer to follow.
  // The wanted mode is reduced to its representation first, because a REF to a fixed row has no
  // pointer of its own in C.
  const int level = variable.ref_depth() - e.types.value_representation(wanted).ref_depth();
  ASSERT("IDENTIFIERS - id ref level: ref levels are incompatable", level >= -1);
  ASSERT("VALUES - ref string: level is invalid", level <= max_ref_level);
  return level;
}

// Level 2 gives "(**name)" and level -1 gives "(&name)". The outer brackets let the result stand
// as an operand, for instance before a field selection, which binds tighter than "*" or "&".
std::string at_ref_level(int level, std::string name) {
  if (level == 0) return name;
  return concat('(', level < 0 ? "&" : std::string(level, '*'), name, ')');
}

std::string as_seen_from_here(const Value& value, const std::string& name) {
  return value.flags.has(ValueFlag::non_local) ? nl_text(name) : name;
}

std::string unseen_nil(const std::string& name) { return call_text("A_OPAQUE", {name}); }

// NIL may be known from the value itself or from the declaration of the identifier that it names;
// the number is checked before it is used to look into the symbol table.
bool is_known_nil(const CEmitter& e, const Value& name) {
  if (name.flags.has(ValueFlag::nil)) return true;
  const auto* id = name.as<IdentifierValue>();
  return id && is_identifier_number(id->declaration_number) &&
         e.symbols.id_info(id->declaration_number).nil;
}

// Each call declares another temporary and writes two statements that fill it, so the returned
// name is good only in code written after them. A global function has no environment, hence the
// NIL nonlocals.
std::string make_procedure_value(CEmitter& e, std::string_view function, Mode mode) {
  const std::string procedure = e.declare_temporary(mode, "procedure value").name;
  e.levels.code(concat(procedure, ".fn.fn_global = ", function, ';'));
  e.levels.code(procedure + ".nonlocals = A68_NIL;");
  return procedure;
}

// An object of the outermost level that holds its identifier's value, as the descriptor of a fixed
// row does, is set once, by code of that level, which cannot run while a routine does: the routine
// may read it on entry. What a variable refers to may be assigned from anywhere.
bool is_settled_outermost(const CEmitter& e, const IdentifierInfo& id,
                          DeclarationNumber declaration_number) {
  // The comparison of representations turns down an ordinary variable: where a REF INT is kept as
  // a plain INT object, the object holds what the name refers to, which assignments change. A REF
  // to a fixed row passes, since its value is represented by the descriptor itself.
  return id.level == global_level && e.levels.current() != global_level && !id.renewed &&
         !id.macro && !id.imported && !is_library_number(declaration_number) &&
         declaration_number != alien_declaration &&
         id.representation_mode == e.types.value_representation(id.mode) &&
         fits_registers(e, id.representation_mode);
}

// The C compiler may keep such a copy in a register, where it must read an object outside all
// functions again after every store through a pointer.
std::string entry_copy(CEmitter& e, const IdentifierInfo& id) {
  const auto [copy, added] = e.levels.entry_copies().try_emplace(id.c_name);
  // Only the first use in a function declares the copy; later uses find it by C name. The
  // initialiser goes to the head of the block, so the object is read on entry however deep in the
  // body that first use lies.
  if (added) {
    copy->second = e.driver.names.next_unique_name();
    e.levels.block_head(concat(e.types.c_plain_type(id.representation_mode), ' ', copy->second,
                               " = ", id.c_name, ';'));
    e.levels.note_local(copy->second);
  }
  return copy->second;
}

// Whether the C variable of the identifier holds one descriptor of a row for as long as the
// identifier is in scope: that of a parameter, of an identity, or of a variable that its generator
// made, whose elements an assignment replaces but never its descriptor.
bool holds_one_descriptor(const CEmitter& e, const IdentifierInfo& id) {
  return id.mode.ref_depth() <= 1 && e.modes.is_fixed_row(id.mode) && !id.macro && !id.c_function &&
         id.alien_text.empty() && (id.parameter || id.identity || id.generated);
}

// Whether the variable that gives the identifier's value at the current level is set before the
// current function's statements begin: a parameter, or a copy read on entry.
bool is_set_on_entry(const CEmitter& e, const Value& value, const IdentifierInfo& id,
                     DeclarationNumber declaration_number) {
  // A parameter counts only at the level it belongs to. Seen from a routine further in, it reaches
  // this test as a non-local value and passes by the first condition.
  return value.flags.has(ValueFlag::non_local) || is_settled_outermost(e, id, declaration_number) ||
         (id.parameter && id.level == e.levels.current());
}

std::string declare_field_copy(CEmitter& e, const IdentifierInfo& id, const std::string& variable,
                               std::string_view initialiser) {
  const std::string copy = e.driver.names.next_unique_name();
  std::string line = concat(e.types.c_plain_type(e.types.value_representation(id.mode)), ' ', copy);
  // A copy made where its row is declared is set there, and may never be read, when nothing
  // takes the row's fields; one made where they are first taken is.
  line += initialiser.empty() ? std::string(" A_UNUSED") : concat(" = ", initialiser);
  e.levels.block_head(line + ';');
  e.levels.note_local(copy);
  // The key is the text of the variable as descriptor_fields will compute it. Under another
  // spelling the copy would not be found again.
  e.levels.field_copies()[variable] = copy;
  return copy;
}

std::string identifier_text(CEmitter& e, const Value& value, DeclarationNumber declaration_number) {
  ASSERT("VALUES: GETCRAGMENT: invalid id no",
         declaration_number <= routine_base || is_library_number(declaration_number));
  const IdentifierInfo& id = e.symbols.id_info(declaration_number);
  const bool non_local = value.flags.has(ValueFlag::non_local);
  // A C function is no procedure value yet, so one is built round its name. It is the same from
  // every level and never goes into an environment, as the assertion demands.
  if (id.c_function) {
    ASSERT("VALUES: GETCFRAGMENT: non-local used gproc", !non_local);
    return make_procedure_value(e, id.c_name, id.mode);
  }
  // An environment holds the identifier's value: for a variable, that is its address.
  const Mode variable = non_local ? e.types.value_representation(id.mode) : id.representation_mode;
  // The cases below depend on this level and on their order. A non-local value that was read on
  // entry passes the first test and is then named by its plain C name, like a local one.
  const int level = id_ref_level(e, value.mode, variable);
  // The address of the value is that of the field itself.
  if (non_local && (level < 0 || !is_read_on_entry(e, id.mode)))
    return at_ref_level(level, nl_text(id.c_name));
  // A level of -1 must not come here: it asks for the address of the outermost object, and the
  // address of the copy would be a different one.
  if (!non_local && level >= 0 && is_settled_outermost(e, id, declaration_number))
    return at_ref_level(level, entry_copy(e, id));
  // Only a NIL that is followed here needs hiding. At level 0 the name is merely passed on, and
  // may be seen to be NIL.
  if (id.nil && level > 0) return at_ref_level(level, unseen_nil(id.c_name));
  // A loop's own local can replace the variable only where its plain value is wanted. An address
  // or a pointer to follow needs the variable itself.
  if (level == 0)
    if (std::optional<std::string> kept = e.kept_variable_text(e, id)) return *kept;
  return at_ref_level(level, id.c_name);
}

// A global routine has no variable that holds it, so each use builds a procedure value. A closure
// that was read on entry goes by the same C name inside as at the level that declares it.
std::string routine_text(CEmitter& e, const Value& value, DeclarationNumber declaration_number) {
  const RoutineInfo& routine = e.symbols.routine(declaration_number);
  if (routine.global) return make_procedure_value(e, routine.c_name, routine.mode);
  if (is_read_on_entry(e, routine.mode)) return routine.c_name;
  return as_seen_from_here(value, routine.c_name);
}

std::string temporary_text(const CEmitter& e, const Value& value, const Temporary& temporary) {
  // A temporary of mode REF INT, wanted as INT, gives level 1 and "(*name)". Level -1 would give
  // out the address of a local that merely holds a value, so it is refused.
  const int level = id_ref_level(e, value.mode, temporary.mode);
  ASSERT("VALUES - GETCFRAGMENT: attempt to take address of temporary", level >= 0);
  return at_ref_level(level, temporary.name);
}

// Within the function that holds the label, its C name is enough for a goto. C cannot jump to a
// label of another function, so from elsewhere the text is that of the jump buffer.
std::string label_text(CEmitter& e, const Value& value, int number) {
  const LabelInfo& label = e.symbols.label(number);
  if (label.level == e.levels.current()) return label.c_name;
  return as_seen_from_here(value, label.jump_buffer_name);
}

// The texts for EMPTY and SKIP are C comments, which leave no token behind. They fit only where C
// accepts nothing at all, and not as operands.
std::string special_value_text(SpecialValue special) {
  switch (special) {
    case SpecialValue::empty: return "/*EMPTY*/";
    case SpecialValue::skip: return "/*SKIP*/";
    case SpecialValue::nil: return "A68_NIL";
  }
  return "/* UNDEFINED NSE */";
}

}  // namespace

bool fits_registers(const CEmitter& e, Mode representation) {
  // This comes first so that a REF to a structure counts as the pointer it is, and not as the
  // large object behind it.
  if (representation.is_ref()) return true;
  switch (e.modes.kind(representation)) {
    case ModeKind::unset:
    case ModeKind::union_:
    case ModeKind::struct_:
    case ModeKind::istruct:
    case ModeKind::straight: return false;
    case ModeKind::primitive:
    case ModeKind::proc:
    case ModeKind::proc_with_parameters:
    case ModeKind::array:
    case ModeKind::vector:
    case ModeKind::flex_array:
    case ModeKind::flex_vector: return true;
  }
  return true;
}

// This may write statements as well as return text, as it does for a C function or a global
// routine, and each call does so afresh. A value whose text is needed twice should be put through
// hold or make_temporary.
std::string CEmitter::cfragment(const Value& value) {
  return match(
      value.form, [](const Fragment& ready) { return ready.text; },
      [](const Constant& constant) { return std::to_string(constant.value); },
      [&](const IdentifierValue& id) {
        return identifier_text(*this, value, id.declaration_number);
      },
      [&](const RoutineValue& routine) {
        return routine_text(*this, value, routine.declaration_number);
      },
      [&](const Temporary& temporary) { return temporary_text(*this, value, temporary); },
      [&](const Label& label) { return label_text(*this, value, label.number); },
      [](const SpecialValue& special) { return special_value_text(special); },
      [](const auto&) -> std::string {
        fail_assertion("VALUES - GETCFRAGMENT, value has no such component");
      });
}

std::string CEmitter::bracketed_cfragment(const Value& value) {
  // Texts from at_ref_level bring their own brackets whenever they hold an operator. A ready
  // fragment such as "a + b" has none, and gets them here unless its flags say that it can do
  // without.
  const bool is_operand =
      value.is<Constant>() || value.is_identifier_or_temporary() ||
      (value.is<Fragment>() && value.flags.has(ValueFlag::literal | ValueFlag::primary));
  return is_operand ? cfragment(value) : bracket(cfragment(value));
}

std::string CEmitter::descriptor_fields(const Value& row) {
  // The text is asked for first because it is the key to the copies, and because it may itself
  // declare the entry copy from which the new copy is then initialised.
  std::string text = bracketed_cfragment(row);
  const auto* id = row.as<IdentifierValue>();
  const bool names_descriptor = row.mode.ref_depth() <= 1 && modes.is_fixed_row(row.mode);
  if (!id || !names_descriptor || !is_identifier_number(id->declaration_number)) return text;
  const IdentifierInfo& info = symbols.id_info(id->declaration_number);
  if (!holds_one_descriptor(*this, info)) return text;
  const auto found = levels.field_copies().find(text);
  if (found != levels.field_copies().end()) return found->second;
  // A new copy is initialised at the head of the block, where a variable set by a later statement
  // holds nothing yet. Such a variable is read directly, unless copy_descriptor_fields gave it a
  // copy at its declaration.
  if (!is_set_on_entry(*this, row, info, id->declaration_number)) return text;
  return declare_field_copy(*this, info, text, text);
}

// Call this once the code that sets the identifier's variable is written, since the assignment to
// the copy goes into the code at this point.
void copy_descriptor_fields(CEmitter& e, const IdentifierInfo& id) {
  if (!holds_one_descriptor(e, id)) return;
  const std::string copy = declare_field_copy(e, id, id.c_name, "");
  e.levels.code(concat(copy, " = ", id.c_name, ';'));
}

std::string CEmitter::settled_procedure(const Value& procedure) {
  const auto* id = procedure.as<IdentifierValue>();
  if (!id || !is_identifier_number(id->declaration_number)) return "";
  const IdentifierInfo& info = symbols.id_info(id->declaration_number);
  const bool one_value = !info.mode.is_ref() && modes.is_any_proc(info.mode) && !info.macro &&
                         !info.c_function && info.alien_text.empty() &&
                         (info.parameter || info.identity);
  // An identity declared in the current function fails here, as its variable is set only by a
  // statement of the body.
  if (!one_value || !is_set_on_entry(*this, procedure, info, id->declaration_number)) return "";
  return bracketed_cfragment(procedure);
}

void refresh_copies(CEmitter& e, const Value& identifier) {
  if (!identifier.is<IdentifierValue>()) return;
  const std::string variable = e.bracketed_cfragment(identifier);
  // Without a copy, descriptor_fields returns the variable's own text and nothing is written. It
  // may also declare a copy at this moment; that one is initialised at the head of the block,
  // before the change, so it needs the assignment too.
  const std::string copy = e.descriptor_fields(identifier);
  if (copy != variable) e.levels.code(concat(copy, " = ", variable, ';'));
  const auto callable = e.levels.callable_copies().find(variable);
  if (callable != e.levels.callable_copies().end())
    e.levels.code(concat(callable->second.copy, " = ", callable->second.form, ';'));
}

// identifier_text hides a NIL only when it follows the pointer itself. Here the caller will do
// that, so the name is wrapped instead.
std::string CEmitter::followed_name(const Value& name) {
  if (is_known_nil(*this, name)) return unseen_nil(cfragment(name));
  return bracketed_cfragment(name);
}

std::string CEmitter::variable_text(Value& name, std::string_view purpose) {
  // The wrapped name is a fragment, so make_temporary stores it and the caller's value becomes
  // that temporary.
  if (name.flags.has(ValueFlag::nil))
    name = fragment(name.mode, ValueFlag::primary, unseen_nil(cfragment(name)));
  make_temporary(name, purpose);
  // The same form is rendered again with one REF less. A temporary of mode REF INT gives
  // "(*name)", while a variable that is itself a C INT gives just its name.
  return cfragment({deref(name.mode), name.flags, name.form});
}

namespace {

// Declares the variable at the head of the current function's block.
void declare_local(CEmitter& e, const std::string& name, std::string_view c_type,
                   std::string_view purpose, std::string_view initialiser) {
  std::string line = concat(c_type, ' ', name);
  if (!initialiser.empty()) line += concat(" = ", initialiser);
  line += ';';
  if (e.driver.options.verbose && !purpose.empty()) line += concat("  /* ", purpose, " */");
  e.levels.block_head(line);
  e.levels.note_local(name);
}

}  // namespace

Temporary CEmitter::declare_temporary(Mode mode, std::string_view purpose,
                                      std::string_view initialiser) {
  // The temporary records the mode as represented in C, because id_ref_level counts the pointers
  // of the C variable from it.
  Temporary temporary{driver.names.next_unique_name(), types.value_representation(mode)};
  declare_local(*this, temporary.name, types.c_plain_type(temporary.mode), purpose, initialiser);
  return temporary;
}

std::string CEmitter::declare_c_temporary(std::string_view c_type, std::string_view purpose) {
  std::string name = driver.names.next_unique_name();
  declare_local(*this, name, c_type, purpose, "");
  return name;
}

namespace {

void store_in_temporary(CEmitter& e, Value& value, std::string_view purpose) {
  Temporary temporary = e.declare_temporary(value.mode, purpose);
  // Any statements that the text needs are written while it is being made, and so come before this
  // assignment.
  e.write_statement(concat(temporary.name, " = ", e.cfragment(value)));
  // The other flags described the form that is now replaced. That the value had side effects stays
  // true of its evaluation.
  value.flags = (value.flags & ValueFlag::side_effects) | ValueFlag::primary;
  value.form = std::move(temporary);
}

}  // namespace

std::string CEmitter::make_temporary(Value& value, std::string_view purpose) {
  if (!value.is_identifier_or_temporary()) store_in_temporary(*this, value, purpose);
  return cfragment(value);
}

// An INT variable read as INT is at level 0 and is copied, so that a later assignment cannot alter
// it; make_temporary would leave it alone. Wanted as REF INT, it is only an address and stays as
// it is.
std::string CEmitter::hold(Value& value, std::string_view purpose) {
  if (!is_fixed(value)) store_in_temporary(*this, value, purpose);
  return cfragment(value);
}

bool CEmitter::is_fixed(const Value& value) const {
  if (const auto* id = value.as<IdentifierValue>()) {
    const IdentifierInfo& info = symbols.id_info(id->declaration_number);
    if (info.c_function) return true;
    // This choice must match the one in identifier_text, or the level found here would not be that
    // of the text.
    const Mode variable = value.flags.has(ValueFlag::non_local)
                              ? types.value_representation(info.mode)
                              : info.representation_mode;
    return id_ref_level(*this, value.mode, variable) < 0;
  }
  return value.is_simple() || value.is<Temporary>() || value.is<RoutineValue>();
}

}  // namespace vantel::codegen
