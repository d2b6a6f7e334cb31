/*
 * Sets the compile and link attributes that put modules on those two lists, both for commands that
 * name modules and for changes of interface. A Marker holds the state of one command: marking a
 * module sets its attribute and notes it, and mark_auto_links, called after the last mark, walks
 * from the noted modules up to the programs that use them. A change of interface goes through
 * Selection first, which collects verdicts and leaves both lists alone until mark() hands the
 * result to a Marker.
 */
#include "tessary/engine/marks.h"

#include "tessary/database/levels.h"
#include "tessary/engine/sources.h"
#include "tessary/engine/versions.h"
#include "tessary/failure.h"

namespace kv {
namespace {

std::vector<ModuleRecord*> programs_of(const Project& project) {
  std::vector<ModuleRecord*> programs;
  for (ModuleRecord* module : project.modules)
    if (!module->decs) programs.push_back(module);
  return programs;
}

// The reference is to a record of the project, not to the local vector, so it stays valid after
// the return.
const ModuleRecord& only_program(const Project& project) {
  const std::vector<ModuleRecord*> programs = programs_of(project);
  if (programs.empty()) fail("No program module in the database");
  if (programs.size() > 1) fail("More than one program in the database, give a parameter");
  return *programs.front();
}

// An entry on either list brings the question, and a yes empties both.
void offer_to_remove_pending(Project& project) {
  const bool pending = !modules_on(project, Attribute::compile).empty() ||
                       !modules_on(project, Attribute::link).empty();
  if (pending &&
      project.console.query("Do you wish to remove all pending compiles and links", Default::no))
    for (const Attribute list : {Attribute::compile, Attribute::link})
      empty_list(project, list, "**** ");
}

// The modules that a change of interface affects.
class Selection {
 public:
  Selection(Project& project, SpecChange change)
      : project_(project), change_(change), verdicts_(project.modules) {}

  // False if the name is in error.
  bool add(const std::string& name) {
    ModuleRecord* const module = project_.module_named(name);
    if (!module) return false;
    const bool compilable = check_compilable(project_, *module, module->star, Report::aloud);
    if (change_ == SpecChange::rebuild) {
      // The walk starts at the module itself, so that it gets its verdict together with the
      // modules it uses.
      if (compilable) select(Links{{module, module->star}}, &ModuleRecord::uses);
      return compilable;
    }
    // A module that is declined here keeps the verdict it had. If that is unseen, the walk of a
    // later name can still select it.
    if (compilable && project_.console.query("Do you wish to compile module " + name, Default::yes))
      verdicts_[*module] = Verdict::selected;
    // Starts at the users, which are examined even when the named module was declined or cannot be
    // compiled.
    select(module->used_by, &ModuleRecord::used_by);
    return true;
  }

  // Refusals and marks can share one loop because no users are followed before mark_auto_links. By
  // then all refused modules are settled, whatever their place in the list.
  void mark() {
    Marker marker(project_);
    const bool listed = change_ != SpecChange::rebuild;
    bool first = true;
    for (ModuleRecord* module : project_.modules) {
      if (verdicts_[*module] == Verdict::refused) marker.exclude(*module);
      if (verdicts_[*module] != Verdict::selected) continue;
      if (listed && std::exchange(first, false))
        project_.console.say("The following modules may need editing :-");
      if (listed) project_.console.say("    ", module->name);
      marker.mark_one_module(*module, status::on);
    }
    marker.mark_auto_links();
  }

 private:
  enum class Verdict { unseen, selected, refused };

  // The first link to reach a module decides its verdict, using the star of that link, and later
  // links pass over it. A refused module ends the walk on its branch. Example: if B uses A and C
  // uses B, an incompatible change of A reaches B and C, but a compatible one stops at B.
  void select(const Links& start, Links ModuleRecord::*edges) {
    walk_links(start, edges, [&](const ModuleLink& link) {
      Verdict& verdict = verdicts_[*link.module];
      if (verdict != Verdict::unseen) return Walk::pass_over;
      const bool compilable = check_compilable(project_, *link.module, link.star, Report::silently);
      verdict = compilable ? Verdict::selected : Verdict::refused;
      return compilable && change_ != SpecChange::compatible ? Walk::descend : Walk::pass_over;
    });
  }

  Project& project_;
  const SpecChange change_;
  PerModule<Verdict> verdicts_;
};

}  // namespace

// A translate_only mark returns before the module is noted, so it never leads to linking. With
// auto_link on, a program goes straight from marked to settled, which leaves only DECS modules for
// mark_auto_links to start from.
void Marker::mark_one_module(ModuleRecord& module, std::string_view status) {
  module.attributes.set(Attribute::compile, status);
  if (status == status::translate_only) return;
  states_[module] = State::marked;
  if (!module.decs && symbol_true(project_.symbols[Setting::auto_link]))
    mark_program_for_link(module);
}

// The state is settled even if the program already has the link attribute, so that later walks
// leave it alone. Version modules are looked at only when the program is newly listed.
void Marker::mark_program_for_link(ModuleRecord& program) {
  states_[program] = State::settled;
  if (program.attributes.has(Attribute::link)) return;
  program.attributes.set(Attribute::link, status::on);
  if (symbol_true(project_.symbols[Setting::auto_version])) update_versions_used(project_, program);
}

// A walk settles the modules it passes, so shared users are visited once. Example: with D and E
// marked, E using D and program P using E, the walk from D settles D, E and P, and the loop then
// skips E.
void Marker::mark_auto_links() {
  if (!symbol_true(project_.symbols[Setting::auto_link])) return;
  for (ModuleRecord* module : project_.modules) {
    if (states_[*module] != State::marked) continue;
    walk_links(Links{{module}}, &ModuleRecord::used_by, [&](const ModuleLink& user) {
      // The starting module comes through here too. It must still be marked, not settled, or its
      // walk would end at once.
      if (std::exchange(states_[*user.module], State::settled) == State::settled)
        return Walk::pass_over;
      if (user.module->decs) return Walk::descend;
      mark_program_for_link(*user.module);
      return Walk::pass_over;
    });
  }
}

// A recorded source is accepted without looking for the file. Only a module without one is
// searched for, and a find is then recorded in the module even if the star test fails afterwards.
bool check_compilable(Project& project, ModuleRecord& module, StarPair star, Report report) {
  const char* obstacle = nullptr;
  if (module.source.empty() && !find_source(project.symbols, module))
    obstacle = " source file not accessible";
  else if (!star.applies(project.attribute_value(module, Attribute::stars)))
    obstacle = " not compilable with current stars.";
  if (obstacle && report == Report::aloud) project.console.say("Module ", module.name, obstacle);
  return !obstacle;
}

void mark_modules(Project& project, const std::string& question, const Names& names,
                  std::string_view status) {
  Marker marker(project);
  const auto mark = [&](ModuleRecord* module, Report report) {
    if (module && check_compilable(project, *module, module->star, report))
      marker.mark_one_module(*module, status);
  };
  if (names.empty()) {
    project.console.confirm_go_ahead(question);
    for (ModuleRecord* module : project.modules) mark(module, Report::silently);
  }
  for (const std::string& name : names) mark(project.module_named(name), Report::aloud);
  marker.mark_auto_links();
}

// Needs no mark_auto_links: the programs are given directly, and nothing here is put in the marked
// state that it starts from.
void link_marker(Project& project, const Names& names) {
  Marker marker(project);
  if (names.empty()) {
    const std::vector<ModuleRecord*> programs = programs_of(project);
    if (programs.empty()) project.console.say("No program modules in the data base.");
    for (ModuleRecord* program : programs) {
      project.console.say("Marking module ", program->name, " to be linked.");
      marker.mark_program_for_link(*program);
    }
  }
  for (const std::string& name : names) {
    ModuleRecord* const module = project.module_named(name);
    if (!module) continue;
    if (module->decs) fail("Module " + name + " is not a program module.");
    marker.mark_program_for_link(*module);
  }
}

// The level analysis comes before any walk and is told to fail on a new cycle.
void spec_change(Project& project, const Names& names, SpecChange change) {
  offer_to_remove_pending(project);
  level_analysis(project, NewCycle::fails);

  Selection selection(project, change);
  bool ok = true;
  // The &= does not short-circuit, so the names after a bad one are still added.
  for (const std::string& name : names) ok &= selection.add(name);
  if (names.empty() && change == SpecChange::rebuild) {
    ok = selection.add(only_program(project).name);
  } else if (names.empty()) {
    project.console.say("At least one module name required for spec-change");
    ok = false;
  }
  // Answering no drops the collected verdicts before any module is marked.
  if (ok || project.console.query("Errors occured, do you wish to continue", Default::no))
    selection.mark();
}

}  // namespace kv
