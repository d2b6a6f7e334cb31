// The library: a directory of module information files, in which a name that nothing declares is
// sought. It is read at the first question, and only far enough to learn who keeps what.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "osif/files.h"
#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/records/module_details.h"
#include "quarvel/driver/records/options.h"
#include "quarvel/driver/tracing/component_trace.h"

namespace vantel {

class Library {
 public:
  using Reader = std::function<ModuleDetails(const std::string& module, const osif::OsFile&)>;

  Library(const Options& options, const RunStreams& console, Diagnostics& diagnostics,
          Reader reader);

  // The module that keeps `name`. Of several, the one whose file name sorts last.
  std::optional<std::string> library_lookup(const std::string& name, SoughtName kind);

 private:
  struct LibraryEntry {
    std::string name;
    std::string module;
  };

  struct Table {
    std::string_view title;
    std::vector<LibraryEntry> entries;
    std::unordered_map<std::string, std::size_t> last_entry;
  };

  void scan_library();
  void add_lib_module(const std::string& file_name);
  void process_spec(const SpecBytes& spec, const std::string& module);
  void print_lib_table(const Table& table) const;
  Table& table_of(SoughtName kind);

  SearchPath path_;  // Emptied if the directory cannot be opened.
  Diagnostics& diagnostics_;
  ComponentTrace trace_;
  Reader reader_;
  bool scanned_ = false;
  Table id_table_{"id"};
  Table compound_table_{"compound"};
  Table bold_table_{"bold"};
};

}  // namespace vantel
