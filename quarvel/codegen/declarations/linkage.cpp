/*
 * Moves the C form of declarations over module boundaries, in both directions. For an import,
 * external_dec fills the symbol entry, and external_c_dec writes C from it afterwards. The second
 * must wait until the module's loads are done, because it reads the `used` mark that they set. For
 * an export, kept_entries builds one record per kept declaration from its symbol entry, and may
 * first write a new variable to stand for an imported macro.
 */
#include "quarvel/codegen/declarations/linkage.h"

#include "quarvel/codegen/declarations/identifiers.h"

namespace vantel::codegen {
namespace {

// The parameter order must agree with routine_head, which writes the definition. With two
// parameters and a result returned through a pointer, this gives void f(P1,P2,R*). With no
// parameters the pointer stands alone, and "void" is not added.
std::string function_prototype(CEmitter& e, const IdentifierInfo& id) {
  Mode result = e.modes.result_mode(id.mode);
  std::vector<std::string> parameters;
  for (Mode parameter : e.modes.parameter_modes(id.mode))
    parameters.push_back(e.types.c_struct_type(parameter));
  if (e.types.returns_through_pointer(result)) {
    parameters.push_back(e.types.c_value_type(result) + '*');
    result = void_mode;
  }
  if (parameters.empty()) parameters.push_back("void");
  return concat(e.types.c_value_type(result), ' ', id.c_name, '(', join(parameters, ","), ')');
}

// Whether a translation could have recorded this C form for a declaration of this mode.
bool describes(const CEmitter& e, const KeptCForm& entry, Mode mode) {
  if (entry.c_function) return !mode.is_ref() && e.modes.is_any_proc(mode);
  // A macro passes with any mode, since external_c_dec writes no C type for it.
  return entry.macro || !is_untranslatable(mode);
}

// An imported macro may name another identifier of its own module, which the users of this one do
// not see. They get a variable that holds its value.
bool needs_a_copy(const IdentifierInfo& id) {
  // A macro with alien text needs no copy: the text travels in the entry, and external_c_dec
  // writes it for the importer.
  return id.imported && id.macro && id.needed_by_macro && id.alien_text.empty();
}

IdentifierInfo declare_copy(CEmitter& e, const KeptLink& kept) {
  const IdentifierInfo& original = e.symbols.id_info(kept.declaration_number);
  IdentifierInfo copy{.mode = original.mode,
                      .representation_mode = e.types.value_representation(original.mode),
                      .name = original.name,
                      .identity = true,
                      .kept = true};
  // If the previous name equals the original's, the import was passed on as it stood. Taking that
  // name again would give the copy the same C name as the original.
  const bool was_a_copy = kept.previous && kept.previous->unique_name != original.unique_name;
  copy.unique_name = was_a_copy ? kept.previous->unique_name : e.driver.names.next_unique_name();
  copy.c_name = unique_c_name(copy.name, copy.unique_name);
  // This value does not come from load_identifier, which sets `used`. The original is declared in
  // the C all the same, since needs_a_copy holds only with needed_by_macro, and external_c_dec
  // accepts either mark.
  const Value value{original.mode, no_flags, IdentifierValue{kept.declaration_number}};
  declare_variable(e, copy, &value);
  return copy;
}

KeptCForm kept_entry(CEmitter& e, const KeptLink& kept) {
  if (is_routine_number(kept.declaration_number)) {
    const RoutineInfo& routine = e.symbols.routine(kept.declaration_number);
    // The C name of a routine that is not global belongs to the variable for its closure, so only
    // a global one may have importers write a prototype.
    return {.unique_name = routine.unique_name, .c_function = routine.global};
  }
  ASSERT("kept decno is a library id", !is_library_number(kept.declaration_number));
  const IdentifierInfo& declared = e.symbols.id_info(kept.declaration_number);
  ASSERT("Brix/trans keeplist inconsistency", declared.kept);
  const IdentifierInfo id = needs_a_copy(declared) ? declare_copy(e, kept) : declared;
  return {.unique_name = id.unique_name,
          .macro = id.macro,
          .identity = id.identity,
          .c_function = id.c_function,
          .anonymous = kept.holds_generator || id.anonymous,
          .needed_by_macro = id.needed_by_macro,
          .definition_text = id.definition_text,
          .alien_text = id.alien_text};
}

}  // namespace

void external_dec(CEmitter& e, const ImportedDeclaration& import, const KeptLinks& keep_list) {
  ASSERT("external dec: invalid decno", is_identifier_number(import.declaration_number) ||
                                            is_library_number(import.declaration_number));
  const KeptCForm& entry = import.kept;
  if (!describes(e, entry, import.mode)) fatal_message(Message::invalid_keep_list);
  // Such an identity is a C variable that holds the value itself. The type must be the one that
  // declare_identifier or declare_copy gave it, or the extern line would not match the definition.
  const bool holds_its_value = entry.identity && !entry.macro;
  // `kept` is set here when this module passes the import on in its turn; kept_entry asserts it.
  e.symbols.id_info(import.declaration_number) = {
      .mode = import.mode,
      .representation_mode = holds_its_value ? e.types.value_representation(import.mode)
                                             : e.types.object_representation(import.mode),
      .name = import.name,
      .c_name = unique_c_name(import.name, entry.unique_name),
      .unique_name = entry.unique_name,
      .identity = entry.identity,
      .kept = keep_list.find(import.declaration_number) != nullptr,
      .imported = true,
      .anonymous = entry.anonymous,
      .macro = entry.macro,
      .c_function = entry.c_function,
      .needed_by_macro = entry.needed_by_macro,
      .definition_text = entry.definition_text,
      .alien_text = entry.alien_text,
  };
}

void external_c_dec(CEmitter& e, DeclarationNumber d) {
  ASSERT("external c dec: invalid decno", is_identifier_number(d) || is_library_number(d));
  const IdentifierInfo& id = e.symbols.id_info(d);
  // Every main function tests for A_prelude without naming the identifier that brings it.
  if (!id.used && !id.needed_by_macro && !id.definition_text.ends_with("A_prelude")) return;

  CStreams& streams = e.driver.streams;
  if (!id.alien_text.empty()) streams.put_line(import_stream, id.alien_text);
  // Definition text goes before c_function, because a macro for an ALIEN function has both. Its
  // alien text already declares the function, so no prototype is written under the macro's name.
  if (!id.definition_text.empty())
    streams.put_line(import_stream, id.definition_text);
  else if (id.c_function)
    streams.put_line(import_stream, "extern ", function_prototype(e, id), ';');
  else if (!id.macro)
    streams.put_line(import_stream, "extern ", e.types.c_plain_type(id.representation_mode), ' ',
                     id.c_name, ';');
}

std::vector<KeptCForm> kept_entries(CEmitter& e, const KeptLinks& keep_list) {
  std::vector<KeptCForm> entries;
  // The order of the keep list is preserved, because KeptLinks asks for previous entries by
  // position.
  for (const KeptLink& kept : keep_list.declarations()) entries.push_back(kept_entry(e, kept));
  return entries;
}

}  // namespace vantel::codegen
