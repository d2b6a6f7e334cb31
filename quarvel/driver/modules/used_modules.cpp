/*
 * Collects the used modules with their imports, then writes the C that declares, initialises and
 * imports them. A module is announced first, which checks its options, and the imports that follow
 * belong to it until another announced module has its first import. Each import is paired by
 * position with a form in the module's keep list. Both writers go through the modules from last to
 * first.
 */
#include "quarvel/driver/modules/used_modules.h"

#include <utility>

#include "quarvel/driver/modules/spec_outline.h"
#include "quarvel/driver/output/c_strings.h"

namespace vantel {

void UsedModules::announce(const ModuleDetails& module) {
  // Held back until an import arrives. A module announced and then followed by another without any
  // import leaves no trace in the C text.
  announced_ = module;
  follow(module);
}

// The modes of a spec are numbered by the length naming of its module, so a user must share that
// where the spec names a mode of a length.
void UsedModules::follow(const ModuleDetails& module) {
  const std::string& name = module.heading.name;
  // Only the first spec counts, and a module without specs depends on nothing.
  const SpecDependence dependence =
      module.specs.empty() ? SpecDependence() : dependence_of(module.specs.front().encoded);
  if (!dependence.on_anything()) return;
  if (!module.interface)
    return diagnostics_.error_message(Message::used_module_options_unknown, {name});
  if (dependence.on_length_naming &&
      module.interface->length_naming != options_.interface.length_naming)
    return diagnostics_.error_message(Message::used_module_naming_differs, {name});
  if (!dependence.on_result_delivery) return;
  // The first module with such a result settles the delivery, and each later one is compared with
  // it. A module refused by the tests above never gets to settle it.
  if (!followed_)
    followed_ = {name, module.interface->return_structs};
  else if (followed_->return_structs != module.interface->return_structs)
    diagnostics_.error_message(Message::used_module_options_differ, {followed_->name, name});
}

void UsedModules::add_imported_decl(const Import& import) {
  if (import.level != 0) return diagnostics_.error_message(Message::decs_wrong_context);

  // The exchange empties `announced_`, so only the first import after an announcement opens an
  // entry; later ones join the last entry.
  if (std::optional<ModuleDetails> module = std::exchange(announced_, std::nullopt)) {
    ASSERT("used module has no spec", !module->specs.empty());
    used_.push_back({c_comment_text(module->heading.name), module->unique_name,
                     std::move(module->specs.front().kept)});
  }
  ASSERT("import from no module", !used_.empty());

  UsedModuleEntry& module = used_.back();
  // All kept forms are already paired, so a further import has none to take.
  if (module.imports.size() == module.keep_list.size()) fatal_message(Message::invalid_keep_list);
  // With two imports stored, the third takes `keep_list[2]`.
  const KeptCForm& kept = module.keep_list[module.imports.size()];
  module.imports.push_back(
      {kept.anonymous ? "anonymous" : import.name, import.mode, import.declaration_number, kept});
}

std::vector<std::string> UsedModules::unames() const {
  std::vector<std::string> names;
  for (const UsedModuleEntry& module : used_) names.push_back(module.uname);
  return names;
}

void UsedModules::write_decs_init_calls(
    const std::function<void(const ImportedDeclaration&)>& external_dec) const {
  if (used_.empty()) return;
  constexpr int declarations = declarations_stream(0);

  if (options_.verbose)
    streams_.put_line(declarations, newline, "/* --- DECS initialisation functions --- */");
  // With A used before B, the declaration and call of B's initialiser come before those of A. The
  // declarations and the calls go to separate streams.
  for (auto module = used_.rbegin(); module != used_.rend(); ++module) {
    streams_.put_line(declarations, "extern void ", module->uname, "(void);", remark(module->name));
    for (const ImportedDeclaration& import : module->imports) external_dec(import);
    streams_.put_line(code_stream(0), module->uname, "();", remark("USE " + module->name));
  }
  if (options_.verbose)
    streams_.put_line(declarations, "/* --- end of DECS initialisation functions --- */");
}

void UsedModules::write_imports(
    const std::function<void(DeclarationNumber)>& external_c_dec) const {
  for (auto module = used_.rbegin(); module != used_.rend(); ++module) {
    if (options_.verbose)
      streams_.put_line(import_stream, newline, "/* --- Imports from ", module->name, " --- */");
    for (const ImportedDeclaration& import : module->imports)
      external_c_dec(import.declaration_number);
    if (options_.verbose)
      streams_.put_line(import_stream, "/* --- End of imports from ", module->name, " --- */",
                        newline);
  }
}

// Empty unless verbose, so callers can append it to a line unconditionally.
std::string UsedModules::remark(const std::string& text) const {
  return options_.verbose ? "   /* " + text + " */" : "";
}

}  // namespace vantel
