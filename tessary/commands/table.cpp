/*
 * Builds the table that ties what the user types to the code that obeys it. A row pairs a
 * command's name, access level and syntax with a procedure that takes values from Parameters and
 * passes them to a worker, often through one of the small templates. commands_for turns rows into
 * commands whose actions run under attempt, so that a failure reaches the call's own error
 * handler. The actions hold a reference to the Project, which must therefore outlive the table.
 */
#include "tessary/commands/table.h"

#include "tessary/commands/actions.h"
#include "tessary/commands/listings.h"
#include "tessary/database/files.h"
#include "tessary/database/reader.h"
#include "tessary/engine/go.h"
#include "tessary/engine/install.h"
#include "tessary/engine/marks.h"
#include "tessary/failure.h"

namespace kv {
namespace {

using namespace ostools;

// Each of the procedures below takes a command's parameters and hands them to its worker.
using Obey = void(Project&, Parameters&);

std::string optional_name(Parameters& args) { return args.is_name() ? args.get_name() : ""; }

// Module names reach the workers in lower case, so FOO and foo name one module; lower_case leaves
// any part between double quotes as typed.
Names module_names(Parameters& args) {
  Names names = args.get_names();
  for (std::string& name : names) name = lower_case(name);
  return names;
}

// The worker is a template argument, so each instance is a plain function whose address fits
// Row::obey.
template <auto worker>
void plain(Project& project, Parameters&) {
  worker(project);
}

// Any mode values are fixed in the row and follow the names in the call. INSTALL and MODULE share
// introduce_module this way, one with Reach::with_used_modules and the other with
// Reach::named_only.
template <auto worker, auto... mode>
void on_modules(Project& project, Parameters& args) {
  worker(project, module_names(args), mode...);
}

template <auto worker, auto... mode>
void on_lower_case_name(Project& project, Parameters& args) {
  worker(project, lower_case(optional_name(args)), mode...);
}

template <auto worker>
void on_name(Project& project, Parameters& args) {
  worker(project, optional_name(args));
}

template <auto worker>
void on_symbols(Project& project, Parameters& args) {
  worker(project, args.get_strings());
}

template <Attribute... list>
void remove_from(Project& project, Parameters& args) {
  // The names are read from the parameters once, then the fold runs through the attributes from
  // left to right: REMOVE PENDING deals with compile first and link second.
  const Names names = module_names(args);
  (remove_from_list(project, list, names), ...);
}

enum class Case { kept, lowered };

template <Attribute attribute, Case letters>
void set(Project& project, Parameters& args) {
  // The value is read in a statement of its own because C++ does not fix the order in which the
  // arguments of one call are evaluated, and the syntax puts the value before the names.
  const std::string value = args.get_string();
  set_attribute(project, attribute, letters == Case::kept ? value : lower_case(value),
                module_names(args));
}

// While this flag is true, saves go to the diagnose files and the changes still count as unsaved.
void set_diagnose(Project& project, Parameters& args) {
  set_flag_parameter(project, lower_case(args.get_string()), project.diagnose);
}

// Dialogue::query_allowed tests this flag. While it is false, a question takes its default without
// being asked, and one that has no default is fatal.
void set_query(Project& project, Parameters& args) {
  set_flag_parameter(project, lower_case(args.get_string()), project.console.query_prompting);
}

void show_compiles(Project& project) { list_pending_compiles(project, "Pending compiles :-"); }

void show_links(Project& project) { list_pending_links(project, "Pending links :-"); }

void show_pending(Project& project) {
  show_compiles(project);
  show_links(project);
}

// This and the next two differ in the status they pass: "on" asks for translation and then the C
// compile, "cc" for the C compile alone, "tr" for translation alone.
void compile(Project& project, const Names& names) {
  mark_modules(project, "Compile all modules", names, status::on);
}

void cc(Project& project, const Names& names) {
  mark_modules(project, "Do cc on all modules", names, status::cc_only);
}

void translate(Project& project, const Names& names) {
  mark_modules(project, "Translate all modules", names, status::translate_only);
}

// The setting is looked up when GO is obeyed, so a change to that symbol applies from the next GO.
void go_command(Project& project, const std::string& node) {
  go_confirm(project, node, symbol_true(project.symbols[Setting::notify_at_go]));
}

void define(Project& project, Parameters& args) {
  const std::string name = args.get_string();
  define_command(project, name, args.get_text());
}

// The first file name given stands for the main file and the second for the detached one; a name
// left out falls back to the project's own. With one name, only the main file goes to a new place.
void save_command(Project& project, Parameters& args) {
  const auto file_or = [&](const char* extension, const std::string& own) {
    return args.is_filename() ? args.get_filename(extension).whole : own;
  };
  const std::string name = file_or(database_extension, project.files.database_name);
  const std::string detached_name = file_or(detached_extension, project.files.detached_name);
  // Both parts are asked for outright, because write_database does nothing for an empty set of
  // parts and SAVE is to write even when nothing has changed.
  write_database(project, name, detached_name, {.environment = true, .modules = true});
}

// A save that fails leaves the user at the prompt, with nothing lost, to SAVE elsewhere.
void exit_command(Project& project) {
  // A failure here is thrown, so the files are not marked closed and a later EXIT can try again.
  close_database(project);
  project.files.closed = true;
}

void debug_trap_command(Project& project) {
  project.console.say("Debug trap, returning from debugger.");
}

struct Row {
  const char* name;
  const char* abbreviation;
  AccessLevel access;
  Syntax syntax;
  Obey* obey;
  const char* help;
};

CommandRow commands_for(Project& project, std::initializer_list<Row> rows) {
  CommandRow commands;
  for (const Row& row : rows) {
    // The pointer obey is copied because the rows last only as long as the call to commands_for,
    // while the action is kept in the table.
    const auto action = [&project, obey = row.obey](Call& call) {
      attempt([&] { obey(project, call.args); }, call.error);
    };
    commands.emplace_back(row.name, row.abbreviation, row.access, row.syntax, action, row.help);
  }
  return commands;
}

Syntax one_or_more(Kind kind) { return make_repeated(kind); }
// The optional kind inside the repeat lets the list be empty, which one_or_more does not. SHOW
// MODULE relies on it: no names means a line for every module.
Syntax any(Kind kind) { return make_repeated(make_optional(kind)); }

// clang-format off
CommandRow analyse_commands(Project& project) {
  return commands_for(project, {
    {"LEVELS", "", hidden_access, no_parameters, plain<analyse_levels_command>,
     "Count numbers of modules at each level"},
    {"USAGE", "", hidden_access, no_parameters, plain<analyse_usage_command>,
     "Count numbers in uses and usedby lists"},
  });
}

CommandRow remove_commands(Project& project) {
  const Syntax names = any(Kind::name);
  return commands_for(project, {
    {"COMPILE", "C", public_access, names, remove_from<Attribute::compile>,
     "Removes a module from the compile list"},
    {"LINK", "L", public_access, names, remove_from<Attribute::link>,
     "Removes a module from the linking list"},
    {"MODULE", "M", public_access, names, on_modules<remove_module_command>,
     "Remove a module from the database"},
    {"PENDING", "P", public_access, names, remove_from<Attribute::compile, Attribute::link>,
     "Removes a module from both the compile and lists"},
    {"VERSION", "V", public_access, names, remove_from<Attribute::version>,
     "Remove a module from the version list"},
  });
}

CommandRow set_commands(Project& project) {
  // An attribute needs a value followed by at least one module name, whereas DIAG and QUERY each
  // change one flag and take the value alone.
  const Syntax value_and_names = make_sequence({Kind::string, one_or_more(Kind::name)});
  return commands_for(project, {
    {"DEBUG", "DBG", public_access, value_and_names, set<Attribute::debug, Case::lowered>,
     "Set debug state for the given modules"},
    {"EXEDIR", "EXE", public_access, value_and_names, set<Attribute::exename, Case::kept>,
     "Set image target directory for the given modules"},
    {"HEAPSIZE", "HSZ", public_access, value_and_names, set<Attribute::heap_size, Case::lowered>,
     "Set heapsize for the given modules"},
    {"OPTIMISE", "OPT", public_access, value_and_names, set<Attribute::optimise, Case::kept>,
     "Set optimise characters for the given modules"},
    {"STAREDIT", "STA", public_access, value_and_names, set<Attribute::stars, Case::kept>,
     "Set staredit characters for the given modules"},
    {"DIAG", "", hidden_access, Kind::string, set_diagnose,
     "Set/clear diagnose"},
    {"QUERY", "", hidden_access, Kind::string, set_query,
     "Set/clear prompting at query"},
  });
}

CommandRow show_commands(Project& project) {
  return commands_for(project, {
    {"COMPILE", "C", public_access, no_parameters, plain<show_compiles>,
     "Show pending compiles"},
    {"ENVIRON", "E", public_access, no_parameters, plain<show_environ_command>,
     "Show environment"},
    {"LINK", "L", public_access, no_parameters, plain<show_links>,
     "Show pending links"},
    {"MODULE", "M", public_access, any(Kind::name), on_modules<show_module_command>,
     "Show modules"},
    {"SYMBOL", "S", public_access, any(Kind::string), on_symbols<show_symbol_command>,
     "Show the definition of a symbol."},
    {"PENDING", "P", public_access, no_parameters, plain<show_pending>,
     "Show pending compiles and links"},
    {"VERSION", "V", public_access, no_parameters, plain<list_version_modules>,
     "Show version modules"},
  });
}

// MODULE at this level introduces a module, while SHOW MODULE describes one and REMOVE MODULE
// drops it. The groups keep their rows apart from these, so the shared names do not clash.
CommandRow database_commands(Project& project) {
  const Syntax name = make_optional(Kind::name);
  const Syntax names = one_or_more(Kind::name);
  return commands_for(project, {
    {"AFTER", "", public_access, name, on_lower_case_name<move_symbol_pointer, Side::after>,
     "Move symbol pointer after given symbol."},
    {"ATTACH", "", public_access, name, plain<attach_command>,
     "Re-attach the module data to the environment data."},
    {"BEFORE", "", public_access, name, on_lower_case_name<move_symbol_pointer, Side::before>,
     "Move symbol pointer before given symbol."},
    {"DEFINE", "DEF", public_access, make_sequence({Kind::string, Kind::text}), define,
     "Define a symbol."},
    {"DETACH", "", public_access, name, on_name<detach_command>,
     "Detach the module data from the environment data."},
    {"INSTALL", "", public_access, names, on_modules<introduce_module, Reach::with_used_modules>,
     "Install a module and all it dependends on"},
    {"MODULE", "M", public_access, names, on_modules<introduce_module, Reach::named_only>,
     "Introduce or re-analyse a module"},
    {"SAVE", "", public_access, any(Kind::filename), save_command,
     "Save the database, optionally to a named file"},
    {"UNDEFINE", "UDEF", public_access, one_or_more(Kind::string), on_symbols<undefine_command>,
     "Un-define symbols."},
    {"VERSION", "", public_access, names, on_modules<version_command>,
     "Indicate that a module is a version recorder"},
    {"DEBUG", "", hidden_access, no_parameters, plain<debug_trap_command>,
     "Debug trap"},
  });
}

// REBUILD, SIMPLESPECCHANGE and SPECCHANGE share spec_change and differ in its last argument; of
// the three, only REBUILD may come without names. EDIT lowers its name, but GO and UPDATE pass
// theirs as typed.
CommandRow build_commands(Project& project) {
  const Syntax name = make_optional(Kind::name);
  const Syntax names = one_or_more(Kind::name);
  const Syntax any_names = any(Kind::name);
  return commands_for(project, {
    {"CC", "", public_access, any_names, on_modules<cc>,
     "Prepare to do cc on one or more modules"},
    {"COMPILE", "C", public_access, any_names, on_modules<compile>,
     "Prepare to compile one or more modules"},
    {"EDIT", "ED", public_access, name, on_lower_case_name<edit_command_action>,
     "Edit a module source file"},
    {"GO", "G", public_access, name, on_name<go_command>,
     "Obey the current compiles and links"},
    {"LINK", "L", public_access, any_names, on_modules<link_marker>,
     "Prepare to link a module"},
    {"REBUILD", "RBD", public_access, any_names, on_modules<spec_change, SpecChange::rebuild>,
     "Compile all modules required for a given program"},
    {"SIMPLESPECCHANGE", "SSC", public_access, names,
     on_modules<spec_change, SpecChange::compatible>,
     "Module has an non pesimistic change to its keep list etc"},
    {"SPECCHANGE", "SPEC", public_access, names, on_modules<spec_change, SpecChange::incompatible>,
     "Module has an pesimistic change to its keep list etc"},
    {"TRANSLATE", "TR", public_access, any_names, on_modules<translate>,
     "Prepare to translate one or more modules"},
    {"UPDATE", "", public_access, name, on_name<update_command>,
     "Update version data"},
  });
}
// clang-format on

}  // namespace

// EXIT is spelled out rather than put through commands_for because it carries result_exit, for
// which Row has no field, and so it calls attempt itself. The two sets merged in afterwards stand
// at the top level beside the groups.
CommandRow build_command_table(Project& project) {
  CommandRow commands = {
      make_group("ANALYSE", "", hidden_access, analyse_commands(project)),
      make_group("REMOVE", "REM", public_access, remove_commands(project)),
      make_group("SET", "", public_access, set_commands(project)),
      make_group("SHOW", "S", public_access, show_commands(project)),
      {"EXIT", "", public_access, no_parameters,
       [&project](Call& call) { attempt([&] { exit_command(project); }, call.error); },
       "Exit from the utility keeping the modified database", result_exit},
  };
  merge_into(commands, database_commands(project));
  return merge_into(commands, build_commands(project));
}

}  // namespace kv
