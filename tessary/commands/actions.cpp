/*
 * Carries out the commands that change symbols, module attributes, the module list and the
 * detached file name, all held in the Project that is passed in. Compiling is not done here: the
 * commands only set the compile attribute, or have a Marker set marks, for a later step to act on.
 * The failure table links listing and editing, since it tells which modules have failed and which
 * status makes the same step due again. Problems with one name in a list are mostly reported on
 * the console and the loop goes on, while fail abandons a command that cannot continue.
 */
#include "tessary/commands/actions.h"

#include <algorithm>

#include "osif/names.h"
#include "tessary/engine/marks.h"
#include "tessary/engine/sources.h"
#include "tessary/engine/versions.h"
#include "tessary/failure.h"

namespace kv {
namespace {

// One kind of failure: the compile status that records it, the status that asks for just that step
// again, and the words for the user. A failed translation, for example, is retried as
// translate_only, not as a full compile.
struct FailureMark {
  std::string_view status;
  std::string_view retry;
  const char* description;
};

// clang-format off
constexpr FailureMark failure_marks[] = {
  {status::failed,           status::on,             "failed to compile."},
  {status::translate_failed, status::translate_only, "failed to translate."},
  {status::cc_failed,        status::cc_only,        "failed to C compile."},
};
// clang-format on

const FailureMark* failure_of(const ModuleRecord& module) {
  for (const FailureMark& mark : failure_marks)
    if (module.attributes.is(Attribute::compile, mark.status)) return &mark;
  return nullptr;
}

// Without an editor, the user is taken to mend the source elsewhere, so the step is due again.
void show_module_to_edit(const Project& project, ModuleRecord& module) {
  // Looked up before the attribute is changed below. The pointer leads into the constant table, so
  // it stays valid after the module's status has been replaced.
  const FailureMark* const failure = failure_of(module);
  project.console.say("No editor set, use an external editor. Module ", module.name,
                      " is in file ");
  project.console.say("    ", module.source);
  project.console.say("and has ", failure ? failure->description : "compiled OK.");
  if (failure) module.attributes.set(Attribute::compile, failure->retry);
}

// Listing has a side effect: each module shown gets its retry status in place of the failure, so a
// second call no longer finds it as failed.
void list_failed_modules(const Project& project) {
  bool first = true;
  for (ModuleRecord* module : project.modules) {
    const FailureMark* const failure = failure_of(*module);
    if (!failure) continue;
    // The heading waits for the first failure, so nothing at all is printed when no module has
    // failed.
    if (std::exchange(first, false))
      project.console.say("The following modules have failed to compile so may need editing.");
    module->attributes.set(Attribute::compile, failure->retry);
    project.console.say("    ", module->name);
  }
}

// Takes the first failure in list order. The function has no value to return after fail, so it
// relies on fail not coming back.
ModuleRecord& find_failed_module(const Project& project) {
  for (ModuleRecord* module : project.modules)
    if (failure_of(*module)) return *module;
  fail("No outstanding failure: give a module or file name");
}

// The module is marked before mark_auto_links, and both calls share one Marker, so the second can
// work with what the first has marked.
void compile_and_relink(Project& project, ModuleRecord& module) {
  Marker marker(project);
  marker.mark_one_module(module, status::on);
  marker.mark_auto_links();
}

void edit(Project& project, ModuleRecord& module) {
  // A copy taken before the search, so the messages below give the name as it was recorded,
  // whatever find_source does with the module.
  const std::string recorded = module.source;
  const auto path = find_source(project.symbols, module, Directories::first_only);
  if (!path) fail(file_not_found(recorded));
  // The path follows the command after one space, so "ed" and "a.src" give "ed a.src". If the
  // command does not succeed, the compile attribute stays as it was.
  if (!project.obey_command(project.symbols[Setting::edit_command] + " " + *path)) return;

  // A module that already has a compile attribute is set to compile without a question, which also
  // replaces a failure status. Otherwise the user decides, and agreement marks the links as well.
  if (module.attributes.has(Attribute::compile))
    module.attributes.set(Attribute::compile, status::on);
  else if (project.console.query("Do you wish to compile module " + recorded, Default::yes))
    compile_and_relink(project, module);
}

const char* outcome_text(Undefined outcome) {
  switch (outcome) {
    case Undefined::removed: return " has been undefined.";
    case Undefined::missing: return " does not exist.";
    case Undefined::reverted: return " has reverted to its default state.";
    case Undefined::local: return " is a local symbol and cannot be un-defined.";
  }
  // Reached only by a value outside the cases above; it gives every path a return value.
  return "";
}

// Those of the named modules that nothing uses, each once, in list order.
std::vector<ModuleRecord*> removable_modules(const Project& project, const Names& names) {
  // Flags per module, not a list of names, make a name given twice yield one entry and keep the
  // result in database order.
  PerModule<bool> chosen(project.modules);
  for (const std::string& name : names) {
    const ModuleRecord* const module = project.module_named(name);
    if (!module) continue;
    // Tested against the database as it stands, not against the other names: if B uses A and both
    // are named, A is refused and only B is chosen.
    chosen[*module] = module->used_by.empty();
    if (!chosen[*module])
      project.console.say("Module ", name, " cannot be removed as it is still being used.");
  }
  std::vector<ModuleRecord*> modules;
  std::copy_if(project.modules.begin(), project.modules.end(), std::back_inserter(modules),
               [&](const ModuleRecord* module) { return chosen[*module]; });
  return modules;
}

void remove_modules(Project& project, const std::vector<ModuleRecord*>& modules) {
  project.modules.remove(modules);
  // Set on every removal, so callers need not remember to mark the main file themselves.
  project.files.main_file_stale = true;
}

}  // namespace

void define_command(Project& project, const std::string& name, const std::string& value) {
  if (!project.symbols.define_symbol(name, value))
    project.console.say("You cannot re-define symbol ", name);
}

void undefine_command(Project& project, const Names& names) {
  for (const std::string& name : names)
    project.console.say("symbol ", name, outcome_text(project.symbols.undefine_symbol(name)));
}

void move_symbol_pointer(Project& project, const std::string& name, Side side) {
  if (!project.symbols.set_symbol_pointer(name, side))
    project.console.say("Warning:- symbol ", name, " does not exist.");
}

// A word that matches neither choice leaves flag unchanged.
void set_flag_parameter(const Project& project, const std::string& word, bool& flag) {
  if (prefix_match(word, "on"))
    flag = true;
  else if (prefix_match(word, "off"))
    flag = false;
  else
    project.console.say("Bad parameter, expect on or off");
}

void set_attribute(Project& project, Attribute attribute, const std::string& value,
                   const Names& names) {
  project.console.say("Set ", attribute_permanent(attribute) ? "permanent" : "temporary",
                      " attribute ", attribute_name(attribute), " to ", value);
  // Lower case serves only this comparison; the value is stored as typed. "DEF" becomes "def", a
  // beginning of "default", so the attribute is cleared instead of set.
  const bool to_default = prefix_match(lower_case(value), "default");
  for (const std::string& name : names) {
    ModuleRecord* const module = project.module_named(name);
    if (module && to_default) module->attributes.clear(attribute);
    if (module && !to_default) module->attributes.set(attribute, value);
  }
}

void version_command(Project& project, const Names& names) {
  bool marked = false;
  for (const std::string& name : names) {
    ModuleRecord* const module = project.module_named(name);
    if (!module) continue;
    if (module->decs)
      module->attributes.set(Attribute::version, "off");
    else
      project.console.say("Module ", name, " is a PROGRAM module so cannot be a version.");
    marked |= module->decs;
  }
  // Asked once after all names, and only if at least one declarations module was marked while the
  // setting is off. The query stands last so that the user is not troubled when the other
  // conditions fail.
  if (marked && symbol_false(project.symbols[Setting::auto_version]) &&
      project.console.query("Do you wish to set automatic version updating", Default::yes))
    project.symbols.define_symbol("auto_version", "on");
}

void update_command(Project& project, const std::string& version_string) {
  // Handed over as a function, so the user is prompted only if update_version_module calls for the
  // string. A string given with the command wins, and without one a non-interactive run fails
  // instead of waiting for a reply.
  const auto update_version_string = [&](std::string_view prompt) {
    if (!version_string.empty()) return version_string;
    if (!project.console.query_allowed())
      fail("You must supply a parameter when updating non-interactively.");
    return project.console.read_reply(prompt);
  };
  // Stops at the first module for which the update reports success; later modules are not looked
  // at.
  for (ModuleRecord* module : project.modules)
    if (update_version_module(project, *module, update_version_string))
      return compile_and_relink(project, *module);
  project.console.say("No version module found.");
}

void remove_module_command(Project& project, const Names& names) {
  const Dialogue& console = project.console;
  if (names.empty()) {
    console.confirm_go_ahead("Remove all modules");
    // The braces copy the module pointers into a separate vector, so the removal does not walk the
    // very list that it is emptying. The check for modules still in use is skipped, as none remain
    // to use them.
    remove_modules(project, {project.modules.begin(), project.modules.end()});
    return console.say("All modules have been removed from the database.");
  }
  const std::vector<ModuleRecord*> modules = removable_modules(project, names);
  if (modules.empty()) return;
  console.say("Remove the following modules from the database:-");
  for (const ModuleRecord* module : modules) console.say("    ", module->name);
  if (!console.query("Is it OK to go ahead", Default::yes)) return;
  remove_modules(project, modules);
  for (const ModuleRecord* module : modules)
    console.say("Module ", module->name, " has been removed from the database.");
}

// The file is taken by value because an empty one is filled in here: first with the current
// detached name, then with the directory and name of the database.
void detach_command(Project& project, std::string file) {
  const Dialogue& console = project.console;
  // A reference, so the assignment at the end changes the project itself.
  std::string& detached_name = project.files.detached_name;
  if (file.empty()) file = detached_name;
  if (file.empty()) {
    const osif::FileNameParts database = osif::split_file_name(project.files.database_name);
    file = database.directory + database.name;
  }
  // Comes before the question about changing the name, so repeating the command, or giving no name
  // while detached, ends here without a prompt.
  if (file == detached_name) return console.say("Already detached to the given file, no change.");
  if (!detached_name.empty()) {
    console.say("Already detached to file ", detached_name);
    if (!console.query("Do you wish to change the name", Default::no))
      return console.say("No change");
  }
  detached_name = file;
  console.say("Detaching modules to file ", file);
}

// The exchange clears the name and hands back the old one, which chooses the message; calling this
// while not detached changes nothing.
void attach_command(Project& project) {
  project.console.say(std::exchange(project.files.detached_name, "").empty()
                          ? "The database is not detached, no change"
                          : "Database is no longer detached.");
}

void edit_command_action(Project& project, const std::string& name) {
  const std::string& editor = project.symbols[Setting::edit_command];
  // The show_only value counts as no editor, just like an empty setting, so both lead to listing
  // or showing instead of running a command.
  const bool has_editor = !editor.empty() && editor != show_only;
  if (name.empty())
    return has_editor ? edit(project, find_failed_module(project)) : list_failed_modules(project);
  ModuleRecord* const module = project.modules.find_module(name);
  // Unlike the commands that take a list of names, this one has nothing left to do after an
  // unknown name, so it fails. The dereferences below depend on that.
  if (!module) fail(module_not_found(name));
  return has_editor ? edit(project, *module) : show_module_to_edit(project, *module);
}

}  // namespace kv
