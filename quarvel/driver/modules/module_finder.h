// Finds what earlier translations have recorded of a module: by its name along the module path, or
// by a name that it keeps, in the library. A module that is not found has the type `missing`.
#pragma once

#include <string>

#include "osif/files.h"
#include "quarvel/driver/modules/library.h"
#include "quarvel/driver/modules/modinfo.h"

namespace vantel {

class ModuleFinder {
 public:
  ModuleFinder(const Options& options, ConfigInfo& config, const RunStreams& console,
               Diagnostics& diagnostics);
  ModuleFinder(const ModuleFinder&) = delete;
  ModuleFinder& operator=(const ModuleFinder&) = delete;

  ModuleDetails give_module_details(const std::string& name, SoughtName kind);

  const ComponentTrace& trace() const { return trace_; }

 private:
  ModuleDetails get_modinfo(const std::string& name, const SearchPath& path);
  ModuleDetails read_modinfo(const std::string& name, const osif::OsFile& file,
                             ModinfoExtent extent);

  const Options& options_;
  ConfigInfo& config_;
  Diagnostics& diagnostics_;
  ComponentTrace trace_;
  Library library_;
};

}  // namespace vantel
