/*
 * Holds the state of one module's translation and offers it to the driver as a set of procedures.
 * The mode table must arrive first: it brings the C types and the emitter into being, and
 * run_code_generator then descends over the imperatives with them. The reader, levels and symbols
 * exist from the start.
 */
#include "quarvel/codegen/code_generator.h"

#include <memory>
#include <optional>

#include "quarvel/codegen/clauses/translator.h"
#include "quarvel/codegen/declarations/linkage.h"
#include "quarvel/codegen/declarations/loads.h"
#include "quarvel/codegen/modes/typedefs.h"
#include "quarvel/codegen/tracking/kept_variables.h"

namespace vantel::codegen {
namespace {

// The state of one translation. The part that depends on modes exists once they have arrived.
struct CodeGenerator {
  explicit CodeGenerator(const CodeGeneratorServices& driver)
      : driver(driver), reader(driver.next_imperative), levels(driver.streams) {}

  void initialise_mode_table(const std::vector<ModeEntry>& entries);
  void run_code_generator(const std::vector<DeclarationNumber>& kept);
  // Before the table arrives no mode is known. The upper bound is inclusive: with 50 modes, index
  // 50 is known and 51 is not.
  bool knows(Mode mode) const { return modes && mode >= no_mode && mode.index() <= modes->size(); }

  // Held by reference, so the services must outlive the generator.
  const CodeGeneratorServices& driver;
  Reader reader;
  Levels levels;
  Symbols symbols;
  // The types are built from the modes, and the emitter from both. Members are destroyed in
  // reverse order, so the emitter goes first.
  std::optional<ModeInfoTable> modes;
  std::optional<CTypes> types;
  std::optional<CEmitter> emitter;
};

void CodeGenerator::initialise_mode_table(const std::vector<ModeEntry>& entries) {
  modes.emplace(entries, driver.options.interface.length_naming);
  types.emplace(*modes, driver.used_modules.interface().return_structs);
  write_c_typedefs(*modes, *types, driver);

  // The hook captures this object's address, so the generator must stay where it is;
  // make_code_generator keeps it on the heap.
  const auto trace_hook = [this](const TracedValue& value, TracePhase phase) {
    driver.tracer.trace_value_tree(reader.current(), value, phase);
  };
  emitter.emplace(
      CEmitter{driver, *modes, *types, levels, symbols, trace_hook, kept_variable_text});
}

void CodeGenerator::run_code_generator(const std::vector<DeclarationNumber>& kept) {
  ASSERT("TRANSLATOR: no mode table", emitter.has_value());
  // Were the seeds to overlap, a temporary could hide the initialiser of a used module.
  for (const std::string& uname : driver.used_modules.unames()) driver.names.reserve(uname);
  driver.module.compare_with_previous_version(driver.used_modules.interface());
  const KeptLinks keep_list(kept, driver);
  // The exception abandons the rest of the module, as nothing resumes the descent.
  try {
    ClauseTranslator(*emitter, reader, keep_list).module();
  } catch (const UntranslatableLoad&) {
    // The error that has been reported sees to it that there is no C file.
  }
}

}  // namespace

CodeGeneratorProcedures make_code_generator(const CodeGeneratorServices& driver) {
  // Each procedure shares ownership, so the state lives as long as any of them does.
  // external_c_dec uses the emitter unchecked and needs the mode table first; the mode queries
  // answer "?" or false for an unknown mode.
  const auto g = std::make_shared<CodeGenerator>(driver);
  return {
      .initialise_mode_table = [g](const auto& entries) { g->initialise_mode_table(entries); },
      .run_code_generator = [g](const auto& kept) { g->run_code_generator(kept); },
      .external_c_dec = [g](DeclarationNumber d) { external_c_dec(*g->emitter, d); },
      .current_level = [g] { return g->levels.current(); },
      .deepest_level = [g] { return g->levels.deepest(); },
      .mode_to_text = [g](Mode m) { return g->knows(m) ? g->modes->mode_to_text(m) : "?"; },
      .declaration_name = [g](DeclarationNumber d) { return g->symbols.declaration_name(d); },
      .is_dynamic_mode = [g](Mode m) { return g->knows(m) && g->modes->is_dynamic_mode(m); },
  };
}

}  // namespace vantel::codegen
