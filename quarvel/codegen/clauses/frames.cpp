/*
 * Writes the C at both ends of a function: its opening, the entry and exit macros, the module's
 * configuration and the return. Each head opens a block that its matching end closes, so the two
 * are called as a pair with the body written between them. Both module heads pass through
 * start_module, which sees to the modules in use before it records this one's configuration. Each
 * end writes the exit macro, then has the tracking code make its pending decisions while the block
 * is still open.
 */
#include "quarvel/codegen/clauses/frames.h"

#include <initializer_list>

#include "osif/process.h"
#include "quarvel/codegen/clauses/results.h"
#include "quarvel/codegen/declarations/linkage.h"
#include "quarvel/codegen/tracking/growing.h"
#include "quarvel/codegen/tracking/kept_variables.h"
#include "quarvel/codegen/tracking/proven_loops.h"
#include "quarvel/driver/output/c_strings.h"

namespace vantel::codegen {
namespace {

void write_lines(CEmitter& e, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) e.levels.code(line);
}

void announce(CEmitter& e, std::string_view macro, std::string_view name) {
  // Entry and exit put the same question to the same name, so a routine that is left out here
  // lacks both macros, not just one.
  if (!name.empty() && !is_invented(name) && !upsets_c_comments(name))
    e.levels.code(concat(macro, '(', name, ");"));
}

void proc_entry(CEmitter& e, std::string_view name) { announce(e, "A_PROC_ENTRY", name); }
void proc_exit(CEmitter& e, std::string_view name) { announce(e, "A_PROC_EXIT", name); }

std::string c_string(std::string_view text) { return string_quote(c_string_text(text)); }

void declare_word_list(CEmitter& e, std::string_view name, const std::vector<std::string>& words) {
  std::string line = concat("static char *A_config_", name, "[] = {");
  // The closing empty string keeps the initialiser from being empty: no words give {""}, and the
  // words a and b give {"a","b",""}.
  for (const std::string& word : words) line += c_string(word) + ',';
  e.levels.block_head(line + "\"\"};");
}

void declare_configuration(CEmitter& e) {
  const ConfigInfo& config = e.driver.config;
  std::vector<std::string> environment;
  for (const EnvironmentVariable& variable : config.environment)
    environment.push_back(concat(variable.name, '=', variable.value));

  // The arrays and the record are declarations, so they go to the head of the block. The
  // statements that fill the record follow in initialise_configuration.
  e.levels.block_head("");
  e.levels.block_head("/* --- Configuration information for this module */");
  declare_word_list(e, "arguments", config.arguments);
  declare_word_list(e, "environment", environment);
  declare_word_list(e, "modinfo_files", config.modinfo_files);
  e.levels.block_head("static A_CONFIG_INFO A_config;");
  e.levels.block_head("/* --- end of configuration information */");
}

void initialise_configuration(CEmitter& e) {
  const ConfigInfo& config = e.driver.config;
  const std::optional<std::int64_t> change_time = e.driver.module.spec_change_time();
  const auto set = [&](std::string_view field, std::string_view text) {
    e.levels.code(concat("A_config.", field, " = ", c_string(text), ';'));
  };

  e.levels.code("/* --- Initialise configuration information */");
  set("source_file", concat(config.current_directory, '/', e.driver.options.source_file));
  set("translation_time", osif::date_text(config.translation_time));
  set("vantel_version", vantel_version);
  set("name_seed", concat(config.name_seed, name_seed_origin_text(config.name_seed_origin)));
  set("spec_change_time", change_time ? osif::date_text(*change_time) : "no spec");
  // Each field shares the suffix of its array, as in A_config.arguments = A_config_arguments, so
  // these names must match those in declare_configuration. The arrays are static, so the pointers
  // stay good after the function returns.
  for (std::string_view list : {"arguments", "environment", "modinfo_files"})
    e.levels.code(concat("A_config.", list, " = A_config_", list, ';'));
}

// The modules that this one uses are initialised before it.
void start_module(CEmitter& e, const KeptLinks& keep_list) {
  e.driver.used_modules.write_decs_init_calls(
      [&](const ImportedDeclaration& import) { external_dec(e, import, keep_list); });
  declare_configuration(e);
  initialise_configuration(e);
}

std::string decs_title(const CEmitter& e) { return "DECS " + e.driver.module.name(); }

}  // namespace

void routine_entry(CEmitter& e, const Routine& routine) {
  e.levels.open_block();
  proc_entry(e, routine.name);
}

void routine_return(CEmitter& e, const Routine& routine, Value& result) {
  // The exit macro must come before the return statement, since C would not reach it afterwards.
  proc_exit(e, routine.name);
  // A void result needs a bare return. A mode that is returned through a pointer is stored in
  // *ReturnedValue first, and any other becomes the operand of the return itself.
  if (result.mode == void_mode)
    e.levels.code("return;");
  else if (e.types.returns_through_pointer(result.mode))
    write_lines(e, {concat("*ReturnedValue = (", place_of(e, result), ");"), "return;"});
  else
    e.levels.code(concat("return( ", place_of(e, result), " );"));
  decide_growing_strings(e);
  decide_stepped_variables(e);
  e.levels.close_block();
}

void main_program_head(CEmitter& e, const KeptLinks& keep_list) {
  e.levels.code("int main (int argc, char **argv)");
  e.levels.open_block();
  // The startup macro comes first, so that the initialisers of the modules in use run after it.
  e.levels.code("A_GC_STARTUP(argc);");
  start_module(e, keep_list);
  // The prelude and postlude are macros that may be undefined, hence the #ifdef around each. They
  // run outside the MAIN entry and exit.
  write_lines(e, {"#ifdef A_prelude", "A_prelude(argc,argv);", "#endif"});
  proc_entry(e, "MAIN");
}

void main_program_end(CEmitter& e) {
  e.levels.settle_places();
  proc_exit(e, "MAIN");
  write_lines(e, {"#ifdef A_postlude", "A_postlude;", "#endif", "return(0);"});
  // Only this end decides the kept variables; those of routines and DECS modules do not.
  decide_kept_variables(e);
  decide_growing_strings(e);
  decide_stepped_variables(e);
  e.levels.close_block();
}

void decs_initialiser_head(CEmitter& e, const KeptLinks& keep_list) {
  const int stream = code_stream(global_level);
  // The heading is put together on the stream in pieces, because the module writes its unique name
  // there itself.
  e.driver.streams.put(stream, "void ");
  e.driver.module.put_uname(stream);
  e.driver.streams.put_line(stream, "(void)   /* initialise ", decs_title(e), " */");
  e.levels.open_block();
  // Several modules may use this one, and each calls its initialiser. The flag is set before
  // start_module calls any others, so a call that comes round again returns at once.
  e.levels.block_head("static A68_BOOL A_invoked = A68_FALSE;");
  write_lines(e, {"if( A_invoked ) return;", "A_invoked = A68_TRUE;"});
  start_module(e, keep_list);
  proc_entry(e, decs_title(e));
}

void decs_initialiser_end(CEmitter& e, const KeptLinks& keep_list) {
  // The entries are gathered while the block is open, and handed over only when the function is
  // complete.
  std::vector<KeptCForm> entries = kept_entries(e, keep_list);
  proc_exit(e, decs_title(e));
  decide_growing_strings(e);
  decide_stepped_variables(e);
  e.levels.close_block();
  e.driver.module.write_modinfo(std::move(entries));
}

}  // namespace vantel::codegen
