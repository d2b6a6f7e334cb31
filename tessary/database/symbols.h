// The symbol table: named texts in an order that the user controls.
//
// Symbols are the command templates, the search directories, the settings and whatever else the
// user defines. Those whose names share a prefix form a group, which is taken in list order; a new
// symbol goes in at the symbol pointer and never moves.
#pragma once

#include <array>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv {

// Which file a definition belongs to. Only the first two are ever written.
enum class Origin { environment, module_data, initialise_file, built_in };

struct SymbolRecord {
  std::string name;
  std::string value;
  Origin origin = Origin::built_in;
  bool local = false;                        // Set by the manager alone.
  bool literal = false;                      // The value is a name or a path, not template text.
  std::optional<std::string> default_value;  // Only a setting has one.
};

enum class Setting {
  default_debug,
  default_star_chars,
  default_heap_size,
  default_optimise_chars,
  default_exe_dir,
  edit_command,
  auto_link,
  auto_version,
  notify_at_go,
  bell_flag,
};
constexpr std::size_t setting_count = 10;

// The local symbols by which templates learn of the module at hand and of a file parameter.
enum class Local {
  modname,
  srcname,
  stars,
  heap,
  optimise,
  prog,
  debug,
  exename,
  exists,
  param,
  filename,
  fdirectory,
  fname,
  ftype,
};
constexpr std::size_t local_count = 14;

// A value may be neither.
bool symbol_true(std::string_view value);
bool symbol_false(std::string_view value);

// The two parts of a database, and whether each differs from its file.
struct Changes {
  bool environment = false;
  bool modules = false;

  bool any() const { return environment || modules; }
};

enum class Undefined { removed, missing, reverted, local };
enum class Side { after, before };

class SymbolTable {
 public:
  using List = std::list<SymbolRecord>;

  SymbolTable();
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  const List& all() const { return list_; }
  const SymbolRecord* find_symbol(std::string_view name) const;

  // The symbols whose names begin with `prefix`.
  std::vector<const SymbolRecord*> group(std::string_view prefix) const;

  const std::array<SymbolRecord*, setting_count>& settings() const { return settings_; }
  const std::string& operator[](Setting setting) const;
  void set(Local local, std::string value);

  // The user's definition, which counts as a change. False if the symbol is local.
  bool define_symbol(const std::string& name, const std::string& value);

  // A definition read from a file. False if the symbol is local.
  bool load_symbol(const std::string& name, std::string value, Origin origin);

  void define_local(const std::string& name, std::string value);
  Undefined undefine_symbol(const std::string& name);

  // Puts the pointer after the last symbol of a group, or before every symbol. False, with the
  // pointer at the front, if the group is empty.
  bool set_symbol_pointer(std::string_view prefix, Side side);

  Changes changes;

 private:
  SymbolRecord& find_or_insert(const std::string& name);
  void note_change(Origin origin);

  List list_;
  List::iterator pointer_ = list_.end();  // New symbols go in before this one.
  std::unordered_map<std::string_view, List::iterator> by_name_;
  std::array<SymbolRecord*, local_count> locals_;
  std::array<SymbolRecord*, setting_count> settings_;
};

}  // namespace kv
