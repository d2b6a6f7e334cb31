/*
 * Turns a module's name or recorded source into a path by trying it behind the directories held in
 * the "dir" symbols. find_source chooses between the two kinds of search and records what it
 * finds, so a later call for the same module looks for that one file name only. Directory values
 * may refer to other symbols and are expanded anew for each search.
 */
#include "tessary/engine/sources.h"

#include "tessary/engine/templates.h"
#include "tessary/os_binding.h"

namespace kv {
namespace {

struct Found {
  std::string directory;
  std::string file;
};

// Appends to `directory`, also when it calls itself for a quoted name. Example: with root holding
// /home, the value 'root'/src/ gives /home/src/. An unknown name adds nothing, and a literal
// symbol is copied with its quotes and backslashes.
void expand_dir_value(const SymbolTable& symbols, const SymbolRecord& symbol, ExpansionLimit& limit,
                      std::string& directory) {
  // Counts this value's depth and length, so that symbols naming each other end in an error and
  // not in endless recursion.
  const ExpansionLimit::Nesting nesting(limit, symbol.value.size());
  std::optional<std::string> quoted_name;
  bool escaped = false;
  for (const char c : symbol.value) {
    if (std::exchange(escaped, false) || symbol.literal || (c != '\\' && c != '\'')) {
      (quoted_name ? *quoted_name : directory) += c;
    } else if (c == '\\') {
      escaped = true;
    } else if (!quoted_name) {
      quoted_name.emplace();
    } else if (const SymbolRecord* named = symbols.find_symbol(*std::exchange(quoted_name, {}))) {
      expand_dir_value(symbols, *named, limit, directory);
    }
  }
}

// The value and the file name are joined as they are, so a directory has to end with its own
// separator. A fresh limit for each symbol keeps one long value from using up the allowance of the
// next.
std::optional<Found> search_dir_group(const SymbolTable& symbols, const std::string& file,
                                      Directories directories) {
  for (const SymbolRecord* symbol : symbols.group("dir")) {
    ExpansionLimit limit(*symbol);
    std::string directory;
    expand_dir_value(symbols, *symbol, limit, directory);
    if (file_exists(directory + file)) return Found{directory, file};
    if (directories == Directories::first_only) break;
  }
  return std::nullopt;
}

std::optional<Found> search_by_name(const SymbolTable& symbols, const std::string& name,
                                    Directories directories) {
  for (const char* extension : {".sta", ".a68"})
    if (auto found = search_dir_group(symbols, name + extension, directories)) return found;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> find_source(const SymbolTable& symbols, ModuleRecord& module,
                                       Directories directories) {
  const std::optional<Found> found = module.source.empty()
                                         ? search_by_name(symbols, module.name, directories)
                                         : search_dir_group(symbols, module.source, directories);
  if (!found) return std::nullopt;
  // Only the file name is recorded, without its directory. For a module "parser" this may be
  // parser.sta.
  module.source = found->file;
  return found->directory + found->file;
}

std::optional<std::string> find_source_by_name(const SymbolTable& symbols,
                                               const std::string& name) {
  // A throwaway record with no source forces the search by name, and what is found is recorded in
  // no module of the project.
  ModuleRecord unknown{name};
  return find_source(symbols, unknown);
}

// Relies on find_source leaving the source empty when a search by name finds nothing.
const char* missing_source_reason(const ModuleRecord& module) {
  return module.source.empty() ? "has no source file." : "source file not accessible.";
}

}  // namespace kv
