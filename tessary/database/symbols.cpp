/*
 * Holds the symbols in an ordered list with an index by name, and remembers which database files a
 * change of them affects. The constructor enters the local symbols and the settings first and
 * keeps pointers to their records, so those records must never be removed. Definitions by the user
 * pass through `define_symbol`, which notes changes, while those read from files go straight to
 * `load_symbol`, which does not.
 */
#include "tessary/database/symbols.h"

#include "tessary/os_binding.h"

namespace kv {
namespace {

constexpr bool literal = true;
constexpr bool expands = false;

// Both tables are in the order of their enumerations.
// clang-format off
constexpr struct { const char* name; bool literal; } local_symbols[local_count] = {
  {"modname",    literal},
  {"srcname",    literal},
  {"stars",      expands},
  {"heap",       expands},
  {"optimise",   expands},
  {"prog",       expands},
  {"debug",      expands},
  {"exename",    expands},
  {"exists",     expands},
  {"param",      literal},
  {"filename",   literal},
  {"fdirectory", literal},
  {"fname",      literal},
  {"ftype",      literal},
};

constexpr struct { const char* name; const char* value; } setting_symbols[setting_count] = {
  {"default_debug",          "on"},
  {"default_star_chars",     os_binding.star_characters},
  {"default_heap_size",      os_binding.heap_size},
  {"default_optimise_chars", "off"},
  {"default_exe_dir",        os_binding.executable_directory},
  {"edit_command",           os_binding.edit_command},
  {"auto_link",              "on"},
  {"auto_version",           "off"},
  {"notify_at_go",           "on"},
  {"bell_flag",              "on"},
};
// clang-format on

}  // namespace

// A value such as "yes" is neither true nor false, so the one test is not the opposite of the
// other.
bool symbol_true(std::string_view value) { return value == "on" || value == "true"; }

bool symbol_false(std::string_view value) { return value == "off" || value == "false"; }

SymbolTable::SymbolTable() {
  for (std::size_t i = 0; i < local_count; ++i) {
    locals_[i] = &find_or_insert(local_symbols[i].name);
    locals_[i]->local = true;
    locals_[i]->literal = local_symbols[i].literal;
  }
  // Being local, these two words keep themselves as their values: no definition can change them.
  define_local("off", "off");
  define_local("on", "on");
  for (std::size_t i = 0; i < setting_count; ++i) {
    settings_[i] = &find_or_insert(setting_symbols[i].name);
    // Having a default is what makes `undefine_symbol` revert a setting instead of erasing it,
    // which keeps the pointer in `settings_` valid.
    settings_[i]->default_value = settings_[i]->value = setting_symbols[i].value;
  }
}

const SymbolRecord* SymbolTable::find_symbol(std::string_view name) const {
  const auto found = by_name_.find(name);
  return found == by_name_.end() ? nullptr : &*found->second;
}

std::vector<const SymbolRecord*> SymbolTable::group(std::string_view prefix) const {
  std::vector<const SymbolRecord*> members;
  // Members come in list order, which `set_symbol_pointer` relies on to find the last one.
  for (const SymbolRecord& symbol : list_)
    if (symbol.name.starts_with(prefix)) members.push_back(&symbol);
  return members;
}

const std::string& SymbolTable::operator[](Setting setting) const {
  return settings_[static_cast<std::size_t>(setting)]->value;
}

void SymbolTable::set(Local local, std::string value) {
  locals_[static_cast<std::size_t>(local)]->value = std::move(value);
}

bool SymbolTable::define_symbol(const std::string& name, const std::string& value) {
  note_change(Origin::environment);
  if (const SymbolRecord* old = find_symbol(name)) {
    // A local symbol is refused here, as in `load_symbol`; only `set` and `define_local` give it a
    // value.
    if (old->local) return false;
    if (old->value == value) return true;
    note_change(old->origin);  // Its old file must drop it, or that value would win when read.
  }
  return load_symbol(name, value, Origin::environment);
}

// The latest value read wins and brings its origin with it, but the symbol keeps its place in the
// list.
bool SymbolTable::load_symbol(const std::string& name, std::string value, Origin origin) {
  SymbolRecord& symbol = find_or_insert(name);
  if (symbol.local) return false;
  symbol.value = std::move(value);
  symbol.origin = origin;
  return true;
}

// Also takes over a symbol that exists already, which from then on can be neither redefined nor
// undefined.
void SymbolTable::define_local(const std::string& name, std::string value) {
  SymbolRecord& symbol = find_or_insert(name);
  symbol.value = std::move(value);
  symbol.origin = Origin::built_in;
  symbol.local = true;
}

Undefined SymbolTable::undefine_symbol(const std::string& name) {
  const auto found = by_name_.find(name);
  if (found == by_name_.end()) return Undefined::missing;
  const List::iterator symbol = found->second;
  if (symbol->local) return Undefined::local;

  // This must come before the origin is reset below, or the file that held the definition would
  // not be marked.
  note_change(symbol->origin);
  if (symbol->default_value) {
    symbol->value = *symbol->default_value;
    symbol->origin = Origin::built_in;
    return Undefined::reverted;
  }
  // The insertion point must step off the symbol before it is erased, or the next insertion would
  // use a dead iterator.
  if (pointer_ == symbol) ++pointer_;
  by_name_.erase(found);
  list_.erase(symbol);
  return Undefined::removed;
}

bool SymbolTable::set_symbol_pointer(std::string_view prefix, Side side) {
  const std::vector<const SymbolRecord*> members = group(prefix);
  // After a group means just past its last member: with dir1, dir2 and z in the list, new symbols
  // a and then b give dir1, dir2, a, b, z.
  pointer_ = side == Side::before || members.empty() ? list_.begin()
                                                     : std::next(by_name_[members.back()->name]);
  return !members.empty();
}

SymbolRecord& SymbolTable::find_or_insert(const std::string& name) {
  if (const auto found = by_name_.find(name); found != by_name_.end()) return *found->second;
  // The new symbol goes in ahead of the pointer, which does not move, so symbols added in turn
  // keep their order.
  const List::iterator symbol = list_.insert(pointer_, SymbolRecord{name});
  by_name_.emplace(symbol->name, symbol);
  return *symbol;
}

// Marks add up and are never cleared here. Built-in symbols and those of initialise files mark
// neither file.
void SymbolTable::note_change(Origin origin) {
  changes.environment |= origin == Origin::environment;
  changes.modules |= origin == Origin::module_data;
}

}  // namespace kv
