// Where the driver and the code generator meet. Each needs the other, yet only the generator may
// include the driver: so the generator is made from one record, and answers with another.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "quarvel/driver/code_generator_procedures.h"
#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/modules/current_module.h"
#include "quarvel/driver/modules/used_modules.h"
#include "quarvel/driver/output/c_streams.h"
#include "quarvel/driver/output/unique_names.h"
#include "quarvel/driver/records/imperative.h"
#include "quarvel/driver/records/options.h"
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

}  // namespace vantel
