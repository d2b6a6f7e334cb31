/*
 * Finds debug levels and derives output names from the source path, computing each answer afresh
 * from the current fields.
 */
#include "quarvel/driver/records/options.h"

namespace vantel {

int Options::trace_level(std::string_view component) const {
  for (auto module = debug_modules.rbegin(); module != debug_modules.rend(); ++module)
    if (module->name == component || module->name == "all") return module->level;
  return 0;
}

std::string Options::source_leaf() const {
  const std::size_t slash = source_file.rfind('/');
  return slash == std::string::npos ? source_file : source_file.substr(slash + 1);
}

std::string Options::base_name() const {
  const std::string leaf = source_leaf();
  const std::size_t dot = leaf.rfind('.');
  // A leading dot starts no extension: ".p" stays whole, while "p.q.r" gives "p.q". Without a dot,
  // substr(0, npos) keeps it all.
  return dot == 0 ? leaf : leaf.substr(0, dot);
}

std::string Options::output_name(std::string_view extension) const {
  return (tmp ? "/tmp/" : "") + base_name().append(extension);
}

}  // namespace vantel
