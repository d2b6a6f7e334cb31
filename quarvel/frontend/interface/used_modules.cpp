/*
 * Brings the declarations kept by other modules into the scopes of the module being compiled, and
 * deals with identifiers that remain unknown. identify tries the local names, then the global
 * ones, then a library module through search_used_modules, which imports into the global names,
 * where it looks again. What is still not found gets a record with a use count, which
 * report_undeclared_identifiers reads, so that has to run after the last identify. check_kept_mode
 * stands apart: it walks through a mode and reports what it meets.
 */
#include "quarvel/frontend/interface/used_modules.h"

#include <algorithm>
#include <set>
#include <vector>

#include "quarvel/frontend/interface/import.h"
#include "quarvel/frontend/interface/spec_decoder.h"

namespace vantel::frontend {
namespace {

// Whether a REF was met, which ends the search.
bool reports_ref(Compilation& c, Mode mode, std::set<Mode>& visited) {
  if (mode.is_ref()) {
    c.reporter.report(Message::decs_kept_ref);
    return true;
  }
  // Unlike a REF, a STRAIGHT does not end the search, so a structure with two such fields leads to
  // two reports.
  if (c.modes.as<StraightMode>(mode)) {
    c.reporter.report(Message::decs_kept_straight);
    return false;
  }
  // A procedure is not searched, whatever its parameters and result. A mode already visited has
  // been judged or is being searched further up, so a mode that contains itself cannot recurse for
  // ever.
  if (c.modes.as<ProcMode>(mode) || c.modes.as<ProcWithParametersMode>(mode) ||
      !visited.insert(mode).second)
    return false;
  return std::ranges::any_of(components_of(c.modes[mode]),
                             [&](Mode component) { return reports_ref(c, component, visited); });
}

DeclaredIdentifier* find_identifier(Compilation& c, const std::string& name) {
  if (DeclaredIdentifier* local = c.scopes.local.identifiers.find(name)) return local;
  if (DeclaredIdentifier* global = c.scopes.global.identifiers.find(name)) return global;
  search_used_modules(c, name, SoughtName::identifier);
  return c.scopes.global.identifiers.find(name);
}

}  // namespace

void search_used_modules(Compilation& c, const std::string& name, SoughtName sought) {
  const bool is_library = sought != SoughtName::module;
  const ModuleDetails module = c.services.give_module_details(name, sought, false);
  if (module.heading.type != ModuleHeading::decs) {
    // When a library is searched, finding nothing is no error here: the name may be undeclared,
    // and identify reports that itself.
    if (!is_library) c.reporter.report(Message::not_accessible, name);
    return;
  }
  if (module.heading.local.level != 0) {
    c.reporter.report(Message::decs_in_wrong_context, module.heading.name);
    return;
  }
  const ModuleSpec* spec = find_spec(module, module.heading.name);
  if (!spec) reject_spec();

  ++c.counters.module;
  c.out.put(UsedModule{module}, imports_stream);
  if (is_library) {
    import_kept_declarations(c, spec->encoded, c.scopes.global, c.counters.library_identifier);
    c.note_library_identifiers();
  } else {
    import_kept_declarations(c, spec->encoded, c.scopes.local, c.range().declaration_count);
    c.note_identifiers(c.range().declaration_count);
  }
}

void use_module(Compilation& c, const ModuleDetails& program, const std::string& part) {
  const ModuleSpec* hole = find_spec(program, part);
  // A hole that is absent and one with a number below 1 are treated alike, and nothing is
  // imported.
  if (!hole || hole->number < 1) {
    c.reporter.report(Message::formals_changed, program.heading.name);
    return;
  }
  ++c.counters.context_module;
  c.out.put(Unsupported::context, imports_stream);
  import_kept_declarations(c, hole->encoded, c.scopes.local, c.range().declaration_count);
  c.note_identifiers(c.range().declaration_count);
}

const DeclaredIdentifier& identify(Compilation& c, const std::string& name, SourcePlace place) {
  const Reporter::Placed placed(c.reporter, place);  // For what finding it brings from the library.
  if (DeclaredIdentifier* known = find_identifier(c, name)) {
    // A count of 0 marks a declared identifier and stays 0. An undeclared one that is used three
    // times is reported at its first use, and the other two raise its count to 3 in silence.
    if (known->undeclared_uses > 0) ++known->undeclared_uses;
    return *known;
  }
  DeclaredIdentifier& undeclared =
      c.scopes.make(DeclaredIdentifier{.name = name,
                                       .declaration_number = undeclared_number,
                                       .level = 1,
                                       .mode = fault_mode,
                                       .undeclared_uses = 1});
  // If this report is dropped, the next use must make it.
  if (!c.reporter.suppressed()) c.scopes.global.identifiers.enter(undeclared);
  c.reporter.report_at(place, Message::identifier_not_declared, name);
  return undeclared;
}

void report_undeclared_identifiers(Compilation& c) {
  const NameTable<DeclaredIdentifier>& global = c.scopes.global.identifiers;
  std::vector<const DeclaredIdentifier*> repeated;
  for (std::size_t age = global.size(); age-- > 0;)
    if (global[age].undeclared_uses > 1) repeated.push_back(&global[age]);
  // Names that report_order ranks equal keep the order of the loop above, from the highest index
  // down.
  std::ranges::stable_sort(repeated, {},
                           [](const DeclaredIdentifier* i) { return report_order(i->name); });

  c.reporter.stop_weighing();
  for (const DeclaredIdentifier* identifier : repeated)
    c.reporter.report(Message::undeclared_used_times, identifier->name,
                      identifier->undeclared_uses);
}

void check_kept_mode(Compilation& c, Mode mode) {
  std::set<Mode> visited;
  // The result serves the recursion alone; here the reports are the outcome.
  reports_ref(c, mode, visited);
}

}  // namespace vantel::frontend
