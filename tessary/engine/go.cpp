/*
 * Works through the pending compiles and links by expanding the user's templates into commands,
 * and keeps the outcome of each step in the module's attributes. An Engine settles once, when it
 * is constructed, whether translating and compiling are separate passes. A module leaves the
 * compile list when its last compile step succeeds; in separate passes the cc_only status carries
 * it from the first to the second, and a failed step leaves it on the list with a status that says
 * so. The local symbols are shared by all steps, so each step sets them before its templates are
 * expanded.
 */
#include "tessary/engine/go.h"

#include <algorithm>

#include "tessary/database/files.h"
#include "tessary/engine/lists.h"
#include "tessary/engine/sources.h"
#include "tessary/engine/templates.h"
#include "tessary/failure.h"

namespace kv {
namespace {

constexpr std::string_view translate_templates = "translate";
constexpr std::string_view compile_templates = "compile";
constexpr std::string_view link_templates = "link";

// A symbol whose name is the bare word is obeyed with the others, but does not count here.
bool has_templates(const SymbolTable& symbols, std::string_view kind) {
  const std::vector<const SymbolRecord*> group = symbols.group(kind);
  return std::any_of(group.begin(), group.end(),
                     [&](const SymbolRecord* symbol) { return symbol->name != kind; });
}

bool is_pending(const ModuleRecord& module) { return module.attributes.has(Attribute::compile); }

bool has_status(const ModuleRecord& module, std::string_view value) {
  return module.attributes.is(Attribute::compile, value);
}

class Engine {
 public:
  explicit Engine(Project& project)
      : project_(project),
        console_(project.console),
        translates_(has_templates(project.symbols, translate_templates)),
        separate_(translates_ && has_templates(project.symbols, compile_templates)) {}

  void run() {
    if (project_.diagnose && separate_) console_.say("Separate translate and compile");
    if (project_.diagnose && !separate_)
      console_.say("Translate and compile in one pass using symbol ", one_pass_kind());
    project_.ring_bell = symbol_true(project_.symbols[Setting::bell_flag]);
    // A translate pass without a failure leaves only cc_only modules on the compile list, or none
    // at all when there is a single pass, and cc_pass then has nothing to do.
    if (translate_pass() && cc_pass()) link_pass();
  }

 private:
  std::string_view one_pass_kind() const {
    return translates_ ? translate_templates : compile_templates;
  }

  // Whether the module's interface is there for its users.
  bool is_translated(const ModuleRecord& module) const {
    // In one-pass working a cc_only mark left by an earlier GO does not count, so that module is
    // compiled again from its source.
    return !is_pending(module) || (separate_ && has_status(module, status::cc_only));
  }

  // A failure holds back only the modules that need the failed one.
  bool translate_pass() {
    bool ok = true;
    // Used modules have to come before their users in the list. If A fails it stays pending, so B,
    // which uses A, is refused, while C, which does not, is still translated. The result is then
    // false and no later pass runs.
    for (ModuleRecord* module : project_.modules)
      if (!is_translated(*module)) ok &= can_translate(*module) && translate_step(*module);
    return ok;
  }

  bool can_translate(const ModuleRecord& module) const {
    if (has_status(module, status::failed) || has_status(module, status::translate_failed)) {
      console_.say("Module ", module.name, " is marked with a failure.");
      project_.failed_builds.insert(module.name);
      return false;
    }
    // Unlike a module with a failure mark, one held back by its uses is not entered in
    // failed_builds.
    for (const ModuleLink& use : module.uses) {
      if (is_translated(*use.module)) continue;
      console_.say("Module ", module.name, " needs un-compiled module ", use.module->name);
      return false;
    }
    return true;
  }

  bool translate_step(ModuleRecord& module) {
    const std::optional<std::string> source = find_source(project_.symbols, module);
    if (!source) {
      project_.failed_builds.insert(module.name);
      // This must not return, because the source is dereferenced below. It ends the whole GO, not
      // just the work on this module.
      fail("Module " + module.name + " " + missing_source_reason(module));
    }
    set_module_symbols(module, *source, "");
    return separate_ ? translate(module, *source) : compile_in_one_pass(module, *source);
  }

  bool translate(ModuleRecord& module, const std::string& source) {
    const bool only = has_status(module, status::translate_only);
    console_.say("Translate ", module.name, " from ", source);
    if (!obey_symbol(translate_templates))
      return record_failure(module, " has failed to translate.",
                            only ? status::translate_failed : status::failed);
    if (only) return done(module, remove_from_compile_list(module));
    // The module stays on the list, but is_translated now holds for it, so its users can be
    // translated later in this same pass.
    module.attributes.set(Attribute::compile, status::cc_only);
    return done(module, true);
  }

  bool compile_in_one_pass(ModuleRecord& module, const std::string& source) {
    announce(module, "Compile ", module.name, " from ", source);
    if (obey_symbol(one_pass_kind())) return done(module, remove_from_compile_list(module));
    return record_failure(module, " has failed to compile.", status::failed);
  }

  // Whatever the translate pass has left on the list is waiting for the C compiler.
  bool cc_pass() {
    // This pass stops at the first failure, unlike the translate pass. The modules not reached
    // keep their cc_only status, and a later GO with both kinds of templates brings them here
    // without translating them again.
    for (ModuleRecord* module : project_.modules)
      if (is_pending(*module) && !cc_step(*module)) return false;
    return true;
  }

  bool cc_step(ModuleRecord& module) {
    set_module_symbols(module, "", "");
    announce(module, "Cc ", module.name);
    if (obey_symbol(compile_templates)) return done(module, remove_from_compile_list(module));
    return record_failure(module, " has failed at C compile.", status::cc_failed);
  }

  // The passes before have emptied the compile list, so every program is ready to be linked.
  void link_pass() {
    // The vector from modules_on is separate from the list, so link_step can take programs off
    // while the loop runs. A failed link does not stop the others, and its program keeps the link
    // attribute for a later GO.
    for (ModuleRecord* program : modules_on(project_, Attribute::link)) link_step(*program);
  }

  void link_step(ModuleRecord& program) {
    const std::string executable = project_.attribute_value(program, Attribute::exename);
    set_module_symbols(program, "", executable);
    announce(program, "Link module ", program.name, " into ", executable);
    if (obey_symbol(link_templates)) {
      done(program, remove_from_link_list(program));
    } else {
      console_.say("Module ", program.name, " has failed to link.");
      project_.failed_builds.insert(program.name);
    }
  }

  bool record_failure(ModuleRecord& module, const char* how, std::string_view status) const {
    console_.say("Module ", module.name, how);
    module.attributes.set(Attribute::compile, status);
    project_.failed_builds.insert(module.name);
    return false;
  }

  // A step that has been done makes up for any that failed before it.
  bool done(const ModuleRecord& module, bool result) const {
    project_.failed_builds.erase(module.name);
    return result;
  }

  template <typename... Item>
  void announce(const ModuleRecord& module, const Item&... items) const {
    console_.say(items..., project_.attribute_true(module, Attribute::debug) ? " with" : " no",
                 " debug");
  }

  void set_module_symbols(const ModuleRecord& module, const std::string& source,
                          const std::string& executable) {
    // Source and executable are set even when empty, so that a template cannot pick up the value
    // of the module before.
    SymbolTable& symbols = project_.symbols;
    symbols.set(Local::modname, module.name);
    symbols.set(Local::srcname, source);
    symbols.set(Local::exename, executable);
    symbols.set(Local::stars, project_.attribute_value(module, Attribute::stars));
    symbols.set(Local::heap, project_.attribute_value(module, Attribute::heap_size));
    symbols.set(Local::optimise, project_.attribute_value(module, Attribute::optimise));
    symbols.set(Local::prog, module.decs ? "false" : "true");
    symbols.set(Local::debug, project_.attribute_true(module, Attribute::debug) ? "true" : "false");
  }

  // Obeys the templates of one kind until a command fails. An interrupt ends GO, and does not count
  // as a failure of the command that it killed.
  bool obey_symbol(std::string_view kind) {
    GroupCursor cursor;
    // With no symbols of this kind nothing is run and the result is true.
    for (const SymbolRecord* symbol : project_.symbols.group(kind)) {
      const bool ok = project_.obey_command(expand_template(project_.symbols, *symbol, cursor));
      // This has to come before the test of the result, or the caller would mark the module as
      // failed after an interrupt.
      console_.toolkit.interrupts.check_user_interrupt(fail_on_error);
      if (!ok) return false;
    }
    return true;
  }

  Project& project_;
  const Dialogue& console_;
  // The initialiser of separate_ reads translates_, so translates_ must stay declared first.
  const bool translates_;
  const bool separate_;
};

}  // namespace

bool go_engine(Project& project, const std::string& node) {
  list_symbol_group(project, "lib", "libraries");
  if (node.empty()) {
    // The result is true even if modules have failed; those are found in failed_builds.
    Engine(project).run();
    return true;
  }
  write_changes(project);
  return os_offline_job(project.console);
}

bool go_confirm(Project& project, const std::string& node, bool notify) {
  if (notify) {
    const bool sources_found = list_pending_compiles(project, "Compile :-");
    list_pending_links(project, "Link :-");
    // The text follows directly on the word "on", so the question ends in "online" or, for a node
    // called x, in "on node x".
    const std::string where = node.empty() ? "line" : " node " + node;
    // A missing source ends the matter without a question. That and a refusal by the user both
    // give true, as no job has been turned down.
    if (!sources_found || !project.console.query("Is it OK to go ahead on" + where, Default::yes))
      return true;
  }
  return go_engine(project, node);
}

}  // namespace kv
