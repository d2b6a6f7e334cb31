/*
 * Gives attributes their names, defaults and permanence from one constant table, and resolves a
 * module's value by trying its own first and the default after it.
 */
#include "tessary/database/attributes.h"

#include <utility>

namespace kv {
namespace {

// The rows must stand in the order of the Attribute enumerators, since row() uses the enumerator's
// number as the index.
struct AttributeRecord {
  const char* name;
  std::optional<Setting> default_setting;  // Without one, the default is "off".
  bool permanent;
};

// clang-format off
constexpr AttributeRecord attribute_table[] = {
  {"Compile",   std::nullopt,                    false},
  {"Link",      std::nullopt,                    false},
  {"Debug",     Setting::default_debug,          false},
  {"Stars",     Setting::default_star_chars,     true},
  {"Heap size", Setting::default_heap_size,      false},
  {"Exename",   Setting::default_exe_dir,        false},
  {"Version",   std::nullopt,                    true},
  {"Optimise",  Setting::default_optimise_chars, true},
};
// clang-format on

const AttributeRecord& row(Attribute attribute) {
  return attribute_table[static_cast<std::size_t>(attribute)];
}

}  // namespace

std::string attribute_name(Attribute attribute) { return row(attribute).name; }

bool attribute_permanent(Attribute attribute) { return row(attribute).permanent; }

std::string Attributes::value(Attribute attribute, const SymbolTable& symbols) const {
  // A module with no heap size of its own follows the default_heap_size symbol as it stands now,
  // so changing that symbol changes the result; an unset Compile gives "off".
  if (has(attribute)) return *now_[index(attribute)];
  const std::optional<Setting> setting = row(attribute).default_setting;
  return setting ? symbols[*setting] : "off";
}

bool Attributes::clear(Attribute attribute) {
  return std::exchange(now_[index(attribute)], std::nullopt).has_value();
}

}  // namespace kv
