#include "quarvel/codegen/declarations/identifiers.h"

#include <optional>

#include "quarvel/codegen/modes/union_aids.h"
#include "quarvel/codegen/values/denotations.h"

namespace vantel::codegen {
namespace {

// Whether the C object holds the identifier's value, rather than being what that value refers to.
bool holds_its_value(DeclarationType type) {
  return type != DeclarationType::variable && type != DeclarationType::initialised_variable;
}

// With a capital it could hide a name that the run-time header's macros rely on.
bool looks_like_run_time_name(std::string_view name) {
  return name.starts_with("a_") || name.starts_with("a68") || name.starts_with("agc_");
}

void set_unique_name(IdentifierInfo& id, std::string unique_name) {
  id.c_name = unique_c_name(id.name, unique_name);
  id.unique_name = std::move(unique_name);
}

// An identity cannot stand in for what was a routine: its users would call the variable.
std::string choose_unique_name(CEmitter& e, bool identity, const KeptLink* kept) {
  if (kept && kept->previous && (kept->previous->identity || !identity))
    return kept->previous->unique_name;
  return e.driver.names.next_unique_name();
}

// Whether `id` can be a macro for the identifier numbered `other`, which is its value.
bool can_rename(CEmitter& e, const IdentifierInfo& id, DeclarationNumber other) {
  if (other == alien_declaration) return true;
  const IdentifierInfo& named = e.symbols.id_info(other);
  if (named.mode != id.mode || named.level != global_level || named.renewed) return false;
  // Importers must see the other identifier too, and they take a macro for a name to be a variable.
  return !id.kept || (named.kept && !named.imported &&
                      named.representation_mode == e.types.object_representation(id.mode));
}

std::optional<std::string> literal_text(CEmitter& e, const IdentifierInfo& id, const Value& value) {
  if (!value.is_simple()) return std::nullopt;
  // The cast in a NIL may name a type by a number that holds only in this module.
  if (value.flags.has(ValueFlag::nil))
    return id.kept ? std::nullopt : std::optional(bracket(e.cfragment(value)));
  if (e.modes.kind(value.mode) != ModeKind::primitive) return std::nullopt;
  return e.cfragment(value);
}

std::string definition(const IdentifierInfo& id, const std::string& text) {
  return concat("#define ", id.c_name, ' ', text);
}

void declare_macro(CEmitter& e, IdentifierInfo& id, const std::string& text) {
  id.macro = true;
  id.definition_text = definition(id, text);
  e.levels.declaration(id.definition_text);
}

void declare_renaming(CEmitter& e, IdentifierInfo& id, DeclarationNumber other,
                      const KeptLink* kept) {
  IdentifierInfo& named = e.symbols.id_info(other);
  id.representation_mode = named.representation_mode;
  id.c_function = named.c_function;
  id.nil = named.nil;
  id.integer = named.integer;
  id.renamed = named.renamed.value_or(other);
  id.placement = named.placement;  // A routine that uses the macro reaches the other by its name.
  if (kept) id.needed_by_macro = named.needed_by_macro = true;

  if (other == alien_declaration) {
    id.alien_text = named.alien_text;
    const KeptCForm* previous = kept ? kept->previous : nullptr;
    if (previous && (previous->definition_text != definition(id, named.c_name) ||
                     previous->alien_text != id.alien_text))
      set_unique_name(id, e.driver.names.next_unique_name());
  }
  declare_macro(e, id, named.c_name);
}

void declare_identity(CEmitter& e, IdentifierInfo& id, const Value& value, const KeptLink* kept) {
  const IdentifierValue* other = value.as<IdentifierValue>();
  if (other && can_rename(e, id, other->declaration_number))
    declare_renaming(e, id, other->declaration_number, kept);
  else if (const std::optional<std::string> text = literal_text(e, id, value)) {
    id.nil = value.flags.has(ValueFlag::nil);
    if (family_of(value.mode) == Family::integer) id.integer = denoted_integer(*text);
    if (has_bits(value.mode))
      if (const std::optional<std::uint64_t> bits = denoted_bits(*text))
        id.integer = static_cast<long long>(*bits);
    declare_macro(e, id, *text);
  } else
    declare_variable(e, id, &value);
}

// `id` holds a copy of `united`, but numbers its members in its own way.
void renumber_member(CEmitter& e, const IdentifierInfo& id, const Value& united) {
  const std::vector<Mode>& part = e.modes.member_modes(id.mode);
  const std::vector<Mode>& whole = e.modes.member_modes(united.mode);
  const std::optional<int> offset = member_offset(part, whole);
  if (!offset)
    e.levels.code(concat(id.c_name, ".mode = (unsigned char)", member_conversion_table(whole, part),
                         '[', e.cfragment(united), ".mode];"));
  else if (*offset != 0)
    e.levels.code(concat(id.c_name, ".mode -= ", std::to_string(*offset), ';'));
}

// Whether a variable of the outermost level may yet become one of the main function.
bool may_be_placed_in_main(CEmitter& e, const IdentifierInfo& id) {
  return id.level == global_level && !e.driver.module.is_decs() && !id.kept &&
         fits_registers(e, id.representation_mode);
}

}  // namespace

IdentifierInfo& declare_identifier(CEmitter& e, const Transiddec& declaration,
                                   const KeptLink* kept) {
  IdentifierInfo& id = e.symbols.new_identifier(declaration.declaration_number);
  id.mode = declaration.mode;
  id.representation_mode = holds_its_value(declaration.type)
                               ? e.types.value_representation(id.mode)
                               : e.types.object_representation(id.mode);
  id.level = e.levels.current();
  id.renewed = e.levels.declares_anew();
  id.name = declaration.name;
  id.identity = declaration.type == DeclarationType::identity;
  id.variable = declaration.type == DeclarationType::variable ||
                declaration.type == DeclarationType::initialised_variable;
  id.parameter = declaration.type == DeclarationType::parameter;
  id.kept = kept != nullptr;
  set_unique_name(id, choose_unique_name(e, id.identity, kept));
  if (declaration.type == DeclarationType::parameter && !is_invented(id.name) &&
      !looks_like_run_time_name(id.name))
    id.c_name = capitalised_name(id.name);
  return id;
}

void declare_variable(CEmitter& e, IdentifierInfo& id, const Value* value) {
  // Copying follows the rows in a value, even those in a union that has not been set. C clears
  // what lies outside all functions.
  const bool must_be_cleared =
      !value && id.mode.is_ref() && e.modes.is_dynamic_mode(id.representation_mode);
  const std::string comment =
      standop_sym(id.name) && !upsets_c_comments(id.name) ? concat(" /* OP ", id.name, " */") : "";
  // C says nothing of an unused variable that other modules may see.
  const std::string declared = concat(e.types.c_plain_type(id.representation_mode), ' ', id.c_name,
                                      id.kept ? "" : " A_UNUSED");
  const std::string line = concat(declared, must_be_cleared ? " = {0};" : ";", comment);

  if (may_be_placed_in_main(e, id)) {
    id.placement = e.levels.place_in_main(concat("static ", declared, ';', comment), line);
    e.levels.note_local(id.c_name);
  } else if (id.level == global_level) {
    e.levels.declaration(concat(id.kept ? "" : "static ", declared, ';', comment));
  } else {
    e.levels.block_head(line);
    e.levels.note_local(id.c_name);
  }
  if (!value) return;
  e.levels.code(concat(id.c_name, " = ", e.bracketed_cfragment(*value), ';'));
  copy_descriptor_fields(e, id);
}

void transiddec(CEmitter& e, const Transiddec& declaration, const Value* value,
                const KeptLink* kept) {
  switch (declaration.type) {
    case DeclarationType::identity:
      return declare_identity(e, declare_identifier(e, declaration, kept), *value, kept);
    case DeclarationType::variable:
    case DeclarationType::initialised_variable: {
      IdentifierInfo& id = declare_identifier(e, declaration, kept);
      id.generated = true;
      return declare_variable(e, id, value);
    }
    case DeclarationType::for_control:
    case DeclarationType::forall_control:
      return declare_variable(e, declare_identifier(e, declaration, kept), value);
    // The one is declared by its function's header. The other only marks the level of a range, for
    // the routines whose lifetime is that range.
    case DeclarationType::parameter:
    case DeclarationType::dummy: declare_identifier(e, declaration); return;
    case DeclarationType::conformity: fail_assertion("ccdec not handled here");
  }
  fail_assertion("This transiddec type should not occur");
}

void ccdec(CEmitter& e, const Transiddec& declaration, const Value& united, int member) {
  ASSERT("ccdec: not a choice dec", declaration.type == DeclarationType::conformity);
  ASSERT("ccdec: invalid mode index", member != 0);
  IdentifierInfo& id = declare_identifier(e, declaration);
  if (member > 0) {
    const Value value = fragment(id.mode, no_flags,
                                 concat(e.cfragment(united), ".data.mode", std::to_string(member)));
    return declare_variable(e, id, &value);
  }
  declare_variable(e, id, nullptr);
  e.levels.code(call_text("A_UNCPY", {id.c_name, e.cfragment(united)}) + ';');
  renumber_member(e, id, united);
}

}  // namespace vantel::codegen
