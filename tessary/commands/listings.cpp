/*
 * Prints what the database holds: modules, symbols, settings and totals of links and levels.
 * Without names, modules get one line each; a named module gets a Description, which follows its
 * links to show direct and indirect uses. Description keeps one flag per module across its
 * printing steps, so their order decides what the later ones leave out. The remaining commands
 * read the project and write straight to its console.
 */
#include "tessary/commands/listings.h"

#include "tessary/database/files.h"
#include "tessary/database/reader.h"
#include "tessary/failure.h"
#include "tessary/version.h"

namespace kv {
namespace {

using oslib::int_in_width;
using oslib::newline;

constexpr int number_width = 3;

// In the aligned layout "Program" is padded to 13 characters, the width of "Decs module  ", so
// that the sources line up. The unaligned layout leaves two spaces.
void put_module_line(Project& project, ModuleRecord& module, Sources layout) {
  const char* const program = layout == Sources::aligned ? "Program      " : "Program  ";
  project.console.put(int_in_width(module.number, number_width), " ",
                      module.decs ? "Decs module  " : program);
  module_with_source(project, module, layout);
  project.console.say();
}

// The full description of one module.
class Description {
 public:
  Description(Project& project, ModuleRecord& module)
      : project_(project), console_(project.console), module_(module), listed_(project.modules) {}

  // The direct uses must be printed before the further ones: print_list flags them in listed_, and
  // print_further_uses passes over whatever is flagged. The users come last because they are
  // flagged too and would otherwise be missing from the further uses.
  void print() {
    put_module_line(project_, module_, Sources::unaligned);
    if (module_.star.conditional())
      console_.say("    If star ", module_.star.character, " is ",
                   module_.star.kind == StarPair::Kind::present ? "present" : "absent");
    print_attributes();
    console_.say("    Level ", int_in_width(module_.level, number_width),
                 module_.recursive ? " RECURSIVE" : "");

    if (!module_.uses.empty()) print_list("    Uses  ", ' ', module_.uses);
    if (module_.uses.empty() && !module_.source.empty()) console_.say("    Does not use anything");
    print_further_uses();
    // The first separator completes the title: "Used B" and 'y' give "Used By", and later entries
    // are parted by commas.
    if (!module_.used_by.empty()) print_list("    Used B", 'y', module_.used_by);
    if (module_.used_by.empty() && module_.decs) console_.say("    Not used");
    console_.say();
  }

 private:
  void print_attributes() const {
    // Remains a space until an attribute has been printed, so it also tells whether the closing
    // full stop is needed.
    char separator = ' ';
    for (const Attribute attribute : all_attributes) {
      if (!module_.attributes.has(attribute)) continue;
      const std::string value = project_.attribute_value(module_, attribute);
      const bool breaks = !console_.fits(value.size() + 2);
      if (breaks) console_.say(",");
      if (breaks || separator == ' ') console_.put("  ");
      console_.put(std::exchange(separator, ','), " ", attribute_name(attribute), " = ", value);
    }
    if (separator != ' ') console_.say(".");
  }

  // The separator is a copy, so each list starts with its own first character while the entries
  // change it to a comma.
  void print_list(std::string_view title, char separator, const Links& links) {
    console_.put(title);
    for (const ModuleLink& link : links) print_list_entry(link, separator, "");
    console_.say();
  }

  // The modules that are needed only through those that are used.
  void print_further_uses() {
    constexpr std::string_view closing = " )";
    // An opening bracket here means that nothing has been printed yet; the first entry turns it
    // into a comma. Without any entry, neither the indent nor the closing bracket appears.
    char separator = '(';
    for (const ModuleLink& use : module_.uses) {
      walk_links(use.module->uses, &ModuleRecord::uses, [&](const ModuleLink& further) {
        // Passing over flagged modules prints each one once and ends the walk on circular uses. If
        // M uses A and B, and A uses B and C, only C is listed. B is not entered from A, but the
        // outer loop walks its uses in turn.
        if (listed_[*further.module]) return Walk::pass_over;
        if (separator == '(') console_.put("          ");
        print_list_entry(further, separator, closing);
        return Walk::descend;
      });
    }
    if (separator != '(') console_.say(closing);
  }

  // Leaves room for the next separator, and for `closing`.
  void print_list_entry(const ModuleLink& link, char& separator, std::string_view closing) {
    listed_[*link.module] = true;
    const std::string condition = link.star.conditional() ? "{" + link.star.text() + "}" : "";
    const std::string entry = " " + link.module->name + condition;
    // Written before the test for room, so that a comma stays at the end of the old line.
    console_.put(std::exchange(separator, ','));
    // Eleven spaces match the ten characters of each title or indent plus the first separator, so
    // continued names stand under the first. For " lib" with closing " )" the room asked for is 4
    // + 1 + 2 = 7.
    if (!console_.fits(entry.size() + 1 + closing.size())) console_.put(newline, "           ");
    console_.put(entry);
  }

  Project& project_;
  const Dialogue& console_;
  ModuleRecord& module_;
  PerModule<bool> listed_;
};

const char* state_text(Changes changes) {
  if (changes.environment) return changes.modules ? " all changed." : " environment changed.";
  return changes.modules ? " modules changed." : " not modified.";
}

void show_settings(const Project& project) {
  std::string heading = "Environment variables :- ";
  for (const SymbolRecord* setting : project.symbols.settings()) {
    project.console.say(heading, setting->name, " is ", setting->value);
    // Blanks of the same length replace the heading after the first setting, which keeps the
    // following lines in the same column.
    heading.assign(heading.size(), ' ');
  }
}

}  // namespace

void show_module_command(Project& project, const Names& names) {
  if (project.modules.empty()) return project.console.say("No modules to show.");
  if (names.empty())
    for (ModuleRecord* module : project.modules)
      put_module_line(project, *module, Sources::aligned);
  // Each name gets a new Description, so modules flagged for one are listed again for the next. A
  // name without a module is skipped.
  for (const std::string& name : names)
    if (ModuleRecord* module = project.module_named(name)) Description(project, *module).print();
}

void show_symbol_command(const Project& project, const Names& prefixes) {
  // Without prefixes the loop still runs once, with an empty one. The conditional yields a
  // temporary that the loop keeps alive until it ends.
  for (const std::string& prefix : prefixes.empty() ? Names{""} : prefixes) {
    const std::vector<const SymbolRecord*> group = project.symbols.group(prefix);
    if (group.empty()) project.console.say(report_not_found("Symbol", prefix));
    // Built-in symbols show only while diagnosing. A group made up of them alone otherwise prints
    // nothing, not even the report above, since the group is not empty.
    for (const SymbolRecord* symbol : group)
      if (symbol->origin != Origin::built_in || project.diagnose)
        project.console.say(symbol->name, " = \"", symbol->value, "\"");
  }
}

void show_environ_command(const Project& project) {
  const Dialogue& console = project.console;
  const DatabaseFiles& files = project.files;
  console.say(newline, "                 Kv version ", kv_version_number, " on ",
              os_binding.system_name);
  console.say("   Modified on ", kv_version_date, " ", kv_version_msg);
  console.say(newline, "Database name ", file_path(files.database_name, database_extension),
              state_text(modification_state(project)));
  // The line is left out while the database is not detached, which an empty name stands for.
  if (!files.detached_name.empty()) console.say("Detached database file ", files.detached_name);
  list_symbol_group(project, initialise_prefix, "initialise files");
  console.say();
  list_symbol_group(project, "message", "messages");
  console.say();
  show_settings(project);
  console.say();
  list_symbol_group(project, "dir", "directories");
  list_symbol_group(project, "lib", "libraries");
  list_symbol_group(project, "incl", "includes");
  if (project.diagnose) console.say(newline, "Diagnose is active");
}

// Links are counted from both ends, by uses and by used_by. The totals are formed independently
// and are not compared here.
void analyse_usage_command(const Project& project) {
  std::size_t uses = 0;
  std::size_t needs = 0;
  for (const ModuleRecord* module : project.modules) {
    uses += module->uses.size();
    needs += module->used_by.size();
  }
  project.console.say("Total number of uses  = ", uses);
  project.console.say("Total number of needs = ", needs);
}

void analyse_levels_command(const Project& project) {
  // One more than max_level, so that a level is its own index: a maximum of 3 gives slots 0 to 3,
  // of which 1 to 3 are printed.
  std::vector<int> counts(project.max_level + 1);
  // A module above max_level has no slot; the test leaves it out of the counts and keeps the index
  // within the vector.
  for (const ModuleRecord* module : project.modules)
    if (module->level <= project.max_level) ++counts[module->level];
  project.console.say("Number of levels ", project.max_level);
  project.console.say("Level analysis:-");
  for (int level = 1; level <= project.max_level; ++level)
    project.console.say(int_in_width(level, number_width), "  ", counts[level], " modules");
}

}  // namespace kv
