/*
 * Makes the Value for each kind of load and records what the load implies for the rest of the
 * module. Identifiers, routines and labels are looked up in the symbol tables, so their entries
 * must exist by then, and all three go through reach(), which decides whether the environments
 * must carry them. A string or an ALIEN instead writes its C at once and needs no such step.
 */
#include "quarvel/codegen/declarations/loads.h"

#include <algorithm>

#include "quarvel/codegen/declarations/labels.h"
#include "quarvel/codegen/declarations/routines.h"
#include "quarvel/codegen/tracking/growing.h"
#include "quarvel/codegen/tracking/kept_variables.h"
#include "quarvel/codegen/tracking/proven_loops.h"
#include "quarvel/codegen/values/denotations.h"
#include "quarvel/driver/output/c_strings.h"

namespace vantel::codegen {
namespace {

constexpr DeclarationNumber first_declared_number = 3;
constexpr std::size_t longest_string_literal = 255;
constexpr std::size_t characters_per_line = 8;

// What holds one value for the whole run is reached by its own C name from everywhere. Anything
// else is carried through the environments of the routines between its level and this one.
Value reach(CEmitter& e, DeclarationNumber d, Value value, int declaring_level, bool settled) {
  // For something declared at level 1 and loaded at level 3, record_non_local adds a field to the
  // environments of levels 3 and 2, and the value is flagged as coming from there.
  if (!settled && declaring_level != e.levels.current()) {
    record_non_local(e, d, value, declaring_level);
    value.flags |= ValueFlag::non_local;
  }
  return value;
}

Value load_identifier(CEmitter& e, DeclarationNumber d) {
  IdentifierInfo& id = e.symbols.id_info(d);
  id.used = true;
  // declare_variable offered this variable both as a local of main and as a static outside it. A
  // load inside a routine is noted, since a local of main could not be named there.
  if (id.placement >= 0 && e.levels.current() != global_level)
    e.levels.note_reached_from_routine(id.placement);
  const IdentifierValue load{d, note_load(e, d), note_stepping_load(e, d), note_kept_load(e, d)};
  // A macro is settled at whatever level it stands. A variable of the outermost level is not if it
  // is renewed, and then it goes through the environments like an inner one.
  return reach(e, d, {id.mode, no_flags, load}, id.level,
               id.macro || (id.level == global_level && !id.renewed));
}

Value load_routine(CEmitter& e, DeclarationNumber d) {
  const RoutineInfo& routine = e.symbols.routine(d);
  // Only a global routine is settled. The value of another is a closure variable that lives at its
  // declaration level.
  return reach(e, d, {routine.mode, no_flags, RoutineValue{d}}, routine.declaration_level,
               routine.global);
}

void write_character_list(CStreams& streams, int stream, std::string_view text) {
  streams.put(stream, newline, "{{ ");
  // Counting from 1 serves both tests: with nine characters, the line breaks after the eighth, and
  // the ninth is followed by a blank in place of a comma.
  for (std::size_t count = 1; count <= text.size(); ++count) {
    streams.put(stream, ' ', character_quote(c_string_text(text.substr(count - 1, 1))),
                count < text.size() ? ',' : ' ');
    if (count % characters_per_line == 0) streams.put(stream, newline, "  ");
  }
  streams.put(stream, newline, "}} ");
}

std::string_view skip_any(std::string_view text, std::string_view characters) {
  // If nothing else is left, the search gives npos, which substr would reject by throwing. The
  // minimum turns that into an empty result.
  return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

// What stands for the C definition of an ALIEN that comes without one.
std::string implied_definition(CEmitter& e, const IdentifierInfo& alien) {
  if (!e.driver.options.oldalien) {
    e.driver.diagnostics.warning_message(Message::alien_without_definition, {alien.name});
    // Even this comment serves as alien text: needs_a_copy takes an empty text to mean that the
    // macro does not come from an ALIEN.
    return concat("/* no definition of ALIEN supplied for ", c_comment_text(alien.name), " */");
  }
  if (alien.c_function) {
    std::vector<std::string> parameters;
    for (Mode parameter : e.modes.parameter_modes(alien.mode))
      parameters.push_back(e.types.c_value_type(parameter));
    if (parameters.empty()) parameters.emplace_back("void");
    // The result type stands as it is, without the trailing pointer parameter that
    // function_prototype may add.
    return concat("extern ", e.types.c_value_type(e.modes.result_mode(alien.mode)), ' ', alien.name,
                  '(', join(parameters, ", "), ");");
  }
  return concat("extern ", e.types.c_plain_type(alien.representation_mode), ' ', alien.name, ';');
}

}  // namespace

Value load_value(CEmitter&, const LoadSpecial& load) {
  switch (load.value) {
    case SpecialValue::empty: return {void_mode, no_flags, load.value};
    case SpecialValue::skip: return {skip_mode, no_flags, load.value};
    // The nil flag lets literal_text accept this value for a macro, which it does only when the
    // identity is not kept.
    case SpecialValue::nil: return {nil_mode, ValueFlag::nil | ValueFlag::literal, load.value};
  }
  fail_assertion("LOADS - invalid STRUCT(INT nse)");
}

Value load_value(CEmitter&, const LoadBool& load) {
  return fragment(bool_mode, ValueFlag::literal, load.value ? "A68_TRUE" : "A68_FALSE");
}

Value load_value(CEmitter&, const LoadChar& load) {
  return fragment(char_mode, ValueFlag::literal, character_quote(load.c_text));
}

Value load_value(CEmitter& e, const LoadNumber& load) { return number_denotation(e, load); }

Value load_value(CEmitter& e, const LoadString& load) {
  CStreams& streams = e.driver.streams;
  // The data goes outside all functions whatever the current level, so its name can be used
  // anywhere without reach().
  constexpr int stream = declarations_stream(global_level);
  const std::string name = e.driver.names.next_unique_name();
  // Only its count of characters may be wanted, which the C knows without it.
  streams.put(stream, "static ", e.types.c_value_type(load.mode), "  ", name, " A_UNUSED = ");
  // The limit counts characters before any escaping: 255 still make one literal, and 256 are
  // written as a list.
  if (load.text.size() <= longest_string_literal)
    streams.put(stream, braces(string_quote(c_string_text(load.text))));
  else
    write_character_list(streams, stream, load.text);
  streams.put_line(stream, "; ");
  return {load.mode, ValueFlag::literal, Temporary{name, load.mode}};
}

Value load_value(CEmitter& e, const LoadDeclared& load) {
  const DeclarationNumber d = load.declaration_number;
  if (d <= no_declaration) {
    // The operator's number arrives negated, so a load of -12 is reported as 12.
    e.driver.diagnostics.error_message(Message::biop_not_implemented, {std::to_string(-d)});
    throw UntranslatableLoad{};
  }
  // These low numbers have to be caught before the tests below, which lead to symbol table
  // entries.
  if (d < first_declared_number) return skip_value();
  if (is_routine_number(d)) return load_routine(e, d);
  ASSERT("unknown load of id", is_identifier_number(d) || is_library_number(d));
  return load_identifier(e, d);
}

Value load_value(CEmitter& e, const LoadLabel& load) {
  LabelInfo& label = e.symbols.label(load.label);
  if (label.level != e.levels.current()) label_setup(e, label);
  // label_base keeps labels apart from declarations, as record_non_local tracks both by a single
  // number. The buffer of a label at the outermost level is static, so that label is settled.
  return reach(e, label_base + label.number, {jump_mode, no_flags, Label{label.number}},
               label.level, label.level == global_level);
}

// The text is the C name, and on the following lines the C that declares it.
Value load_value(CEmitter& e, const LoadAlien& load) {
  const std::string_view text = skip_any(load.text, " ");
  // From "sin", a new line and "extern double sin(double);" come the name sin and the rest as its
  // definition. Without a new line the search gives npos, the whole text is the name, and the
  // definition is empty. Under oldalien a blank ends the name too.
  const std::string_view name =
      text.substr(0, text.find_first_of(e.driver.options.oldalien ? " \n" : "\n"));
  const std::string_view definition = skip_any(text.substr(name.size()), " \n");

  // All ALIENs share this one entry, and each load overwrites it. Whatever is needed from it must
  // be copied before the next such load, as declare_renaming does.
  IdentifierInfo& alien = e.symbols.id_info(alien_declaration) = {};
  alien.mode = load.mode;
  alien.representation_mode = e.types.object_representation(load.mode);
  alien.name = alien.c_name = name;
  alien.c_function = !load.mode.is_ref() && e.modes.is_any_proc(load.mode);
  alien.alien_text = definition.empty() ? implied_definition(e, alien) : std::string(definition);
  e.levels.declaration(alien.alien_text);
  return {load.mode, no_flags, IdentifierValue{alien_declaration}};
}

}  // namespace vantel::codegen
