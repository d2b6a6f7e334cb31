// The translation of one module. The front end runs to its end, filling the imperative
// streams; if it has reported no error the code generator empties them into the C streams; and if
// that has reported none either, the streams become the C file.
#pragma once

#include <string>
#include <vector>

#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/halves.h"
#include "quarvel/driver/imperatives/reader.h"
#include "quarvel/driver/imperatives/writer.h"
#include "quarvel/driver/modules/module_finder.h"

namespace vantel {

class Translation {
 public:
  Translation(const Options& options, ConfigInfo& config, const RunStreams& console,
              SourcePosition& position, Diagnostics& diagnostics);

  void run(const Halves& halves);

 private:
  void analyse(const Halves& halves);
  void put_imperative(const Imperative& imperative, int stream);

  void generate();
  ReadImperative next_imperative();
  void enter_line(int line);

  std::string c_file_text();
  void link_streams();

  const Options& options_;
  const RunStreams& console_;
  SourcePosition& position_;
  Diagnostics& diagnostics_;

  ByteStreams imperative_streams_;
  ImperativeWriter writer_;
  ImperativeReader reader_;
  std::vector<DeclarationNumber> kept_declarations_;
  int reported_hundred_ = -1;  // Of the line numbers, when the imperative streams are traced.

  CStreams c_streams_;
  UniqueNames names_;
  ModuleFinder finder_;
  CurrentModule module_;
  UsedModules used_modules_;
  Tracer tracer_;

  const CodeGeneratorServices services_;
  CodeGeneratorProcedures generator_;  // Last, since it refers to the rest.
};

}  // namespace vantel
