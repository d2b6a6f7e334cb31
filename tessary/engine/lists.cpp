/*
 * Keeps and prints the lists of modules waiting for some work. A list is not stored anywhere: a
 * module is on it while it has the attribute of that name, so modules_on finds the members by
 * going through all modules, and removal means clearing the attribute. Removal from the compile or
 * link list also tidies the attributes that go with it, so it should go through the functions
 * here.
 */
#include "tessary/engine/lists.h"

#include <algorithm>

#include "osif/text.h"
#include "tessary/engine/sources.h"

namespace kv {
namespace {

// The debug and exename attributes serve both lists, so they go only when the module is on
// neither. The caller must have cleared its own list attribute first. A module on both lists keeps
// them when it leaves the compile list and loses them when it leaves the link list.
void clear_build_options(Attributes& attributes) {
  if (attributes.has(Attribute::compile) || attributes.has(Attribute::link)) return;
  attributes.clear(Attribute::debug);
  attributes.clear(Attribute::exename);
}

std::string list_name(Attribute list) { return lower_case(attribute_name(list)); }

bool take_off(const Project& project, ModuleRecord& module, Attribute list, std::string_view lead) {
  const bool removed = list == Attribute::compile ? remove_from_compile_list(module)
                       : list == Attribute::link  ? remove_from_link_list(module)
                                                  : module.attributes.clear(list);
  if (removed)
    project.console.say(lead, "Module ", module.name, " removed from ", list_name(list), " list.");
  return removed;
}

// Prints the title, or the text for an empty list, and gives the modules to go under it.
std::vector<ModuleRecord*> begin_listing(const Project& project, Attribute list,
                                         std::string_view title, std::string_view if_empty) {
  std::vector<ModuleRecord*> modules = modules_on(project, list);
  project.console.say(modules.empty() ? if_empty : title);
  return modules;
}

}  // namespace

bool remove_from_compile_list(ModuleRecord& module) {
  Attributes& attributes = module.attributes;
  // A module that was not on the list is left wholly untouched.
  if (!attributes.clear(Attribute::compile)) return false;
  clear_build_options(attributes);
  attributes.clear(Attribute::heap_size);
  // A version that is switched on is set to off, not cleared, so the module still appears among
  // the version modules. Other values are left as they are.
  if (attributes.is(Attribute::version, "on") || attributes.is(Attribute::version, "true"))
    attributes.set(Attribute::version, "off");
  return true;
}

bool remove_from_link_list(ModuleRecord& module) {
  if (!module.attributes.clear(Attribute::link)) return false;
  clear_build_options(module.attributes);
  return true;
}

void remove_from_list(Project& project, Attribute list, const Names& names) {
  if (names.empty()) {
    // No answer is tested here, so a refusal must leave by an exception. After the removal the
    // loop below has no names to go through.
    project.console.confirm_go_ahead("Remove all " + list_name(list) + "s");
    empty_list(project, list, "");
  }
  for (const std::string& name : names) {
    ModuleRecord* const module = project.module_named(name);
    if (module && !take_off(project, *module, list, ""))
      project.console.say("Module ", name, " not on the ", list_name(list), " list.");
  }
}

void empty_list(Project& project, Attribute list, std::string_view lead) {
  for (ModuleRecord* module : project.modules) take_off(project, *module, list, lead);
}

bool list_pending_compiles(Project& project, std::string_view title) {
  const Dialogue& console = project.console;
  bool all_found = true;
  for (ModuleRecord* module :
       begin_listing(project, Attribute::compile, title, "There are no compiles pending.")) {
    console.put("    ");
    // The call stands on the right of the operator and is made for every module, so the listing
    // goes on after a missing source. The result tells go_confirm whether to ask its question.
    all_found &= module_with_source(project, *module, Sources::aligned);
    if (!module->attributes.is(Attribute::compile, status::on)) {
      const std::string note = " [" + project.attribute_value(*module, Attribute::compile) + "]";
      if (!console.fits(note.size())) console.put(oslib::newline, "     ");
      console.put(note);
    }
    console.say();
  }
  return all_found;
}

void list_pending_links(const Project& project, std::string_view title) {
  for (const ModuleRecord* module :
       begin_listing(project, Attribute::link, title, "There are no links pending."))
    project.console.say("    ", module->name, " debug ",
                        project.attribute_value(*module, Attribute::debug), " exedir ",
                        project.attribute_value(*module, Attribute::exename));
}

void list_version_modules(const Project& project) {
  for (const ModuleRecord* module : begin_listing(project, Attribute::version, "Version modules :-",
                                                  "There are no version modules."))
    project.console.say("    ", module->name);
}

// The modules come in the order of the project's list. The vector is a snapshot, so a caller may
// clear the attribute while going through it.
std::vector<ModuleRecord*> modules_on(const Project& project, Attribute list) {
  std::vector<ModuleRecord*> modules;
  for (ModuleRecord* module : project.modules)
    if (module->attributes.has(list)) modules.push_back(module);
  return modules;
}

bool module_with_source(Project& project, ModuleRecord& module, Sources layout) {
  const Dialogue& console = project.console;
  // Taken before the name is written, so that a source moved to the next line can be indented to
  // where the name began.
  const oslib::Columns indent = channel_position(console.screen()) - 1;
  const std::optional<std::string> source = find_source(project.symbols, module);
  const std::string text = source.value_or(missing_source_reason(module));
  console.put(module.name);

  oslib::Columns gap = 2;
  // With a longest name of 10 letters, a name of 4 is followed by 2 + 10 - 4 = 8 blanks, which
  // puts the sources in one column.
  if (layout == Sources::aligned) gap += project.modules.longest_name() - std::ssize(module.name);
  if (!console.fits(gap + text.size())) {
    console.say();
    // The indent shrinks when the text would otherwise run over the line: with room for 80, a text
    // of 78 gets at most 2 blanks.
    gap = std::min(indent, room_left(console.screen()) - std::ssize(text));
  }
  console.put(oslib::blanks(gap), text);
  return source.has_value();
}

void list_symbol_group(const Project& project, std::string_view prefix, std::string_view title) {
  const std::vector<const SymbolRecord*> group = project.symbols.group(prefix);
  if (group.empty()) project.console.say("No ", title, ".");
  std::string heading = osif::capitalise(title) + " :- ";
  for (const SymbolRecord* symbol : group) {
    project.console.say(heading, symbol->value);
    // Only the first value stands beside the heading; blanks of the same length keep the later
    // ones in line with it.
    heading.assign(heading.size(), ' ');
  }
}

}  // namespace kv
