// Where the driver and the code generator meet. Each needs the other, yet only the generator may
// include the driver: so the generator is made from one record, and answers with another.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/modules/current_module.h"
#include "quarvel/driver/modules/used_modules.h"
#include "quarvel/driver/options/options.h"
#include "quarvel/driver/output/c_streams.h"
#include "quarvel/driver/output/unique_names.h"
#include "quarvel/driver/records/imperative.h"
#include "quarvel/driver/tracing/tracer.h"

namespace vantel {

// Everything the code generator may use of the driver. It outlives the generator.
struct CodeGeneratorServices {
  const Options& options;
  const ConfigInfo& config;
  const SourcePosition& position;
  const RunStreams& console;
  const Tracer& tracer;
  Diagnostics& diagnostics;
  CStreams& streams;
  UniqueNames& names;
  CurrentModule& module;
  const UsedModules& used_modules;
  std::function<ReadImperative()> next_imperative;
};

// Everything the driver asks of the code generator. The procedures own its state between them.
struct CodeGeneratorProcedures {
  // These three come in this order, the first while the front end is still running.
  std::function<void(const std::vector<ModeEntry>& entries)> initialise_mode_table;
  std::function<void(const std::vector<Decno>& kept)> run_code_generator;
  std::function<void(Decno)> external_c_dec;

  std::function<int()> current_level;
  std::function<int()> deepest_level;

  // For listings and traces, which may pass any number and must get some answer.
  std::function<std::string(Mode)> mode_to_text;
  std::function<std::string(Decno)> decno_name;
  std::function<bool(Mode)> is_dynamic_mode;
};

}  // namespace vantel
