// Everything the manager knows in one run: the database in memory, the files it came from, and the
// user at the console.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "tessary/console.h"
#include "tessary/database/modules.h"
#include "tessary/database/symbols.h"
#include "tessary/os_binding.h"

namespace kv {

// Names are as the user gave them: not expanded, and perhaps without their extensions.
struct DatabaseFiles {
  std::string database_name = "modules";
  std::string detached_name;  // Empty unless the modules have a file of their own.

  // What the files on disk hold, as far as the symbols and modules do not tell.
  std::string detached_name_at_open;
  std::size_t module_count_at_save = 0;
  bool main_file_stale = false;
  bool main_file_diverted = false;  // A SAVE has made it name another detached file.
  bool saved_once = false;
  // The files of the database as this session read them or last wrote them, by path. Another
  // session's work in one of them is never written over.
  std::map<std::string, FileStamp> as_read;

  bool closed = false;  // EXIT has saved what there was to save.

  // The files whose backups an EXIT has made, which a later one, after it failed, must not
  // overwrite with what the first may have written.
  std::set<std::string> backed_up;

  // Each initialise file is named by a symbol, but the main file names only its own.
  int initialise_count = 0;
  std::set<std::string> nested_initialise_symbols;
};

struct Project {
  explicit Project(Dialogue& user) : console(user) {}

  std::string attribute_value(const ModuleRecord& module, Attribute attribute) const {
    return module.attributes.value(attribute, symbols);
  }

  bool attribute_true(const ModuleRecord& module, Attribute attribute) const {
    return symbol_true(attribute_value(module, attribute));
  }

  // Says so if there is none.
  ModuleRecord* module_named(const std::string& name) const;

  // Whether a module is still in the database whose last step of GO in this run failed, or that GO
  // would not start on for a failure marked before, and that no step has since been done for.
  bool build_failed() const;

  // Runs a command and tells whether it succeeded. In diagnose mode it is only shown.
  bool obey_command(const std::string& command) const;

  // Backs a file up before it is rewritten. Gives the pattern that names backups, or "" if there
  // is no such file.
  std::string save_file(const std::string& name) const;

  Dialogue& console;
  std::function<bool(const std::string& command)> run = os_obey;
  SymbolTable symbols;
  ModuleList modules;
  DatabaseFiles files;
  std::set<std::string> failed_builds;  // The modules that `build_failed` looks for, by name.
  int max_level = 0;
  bool diagnose = false;   // Run nothing, and leave the real files alone.
  bool ring_bell = false;  // Before the next prompt.
};

}  // namespace kv
