/*
 * Records the module's kept declarations in list order and indexes them by number, pairing each
 * with whatever the previous version offers for the same position.
 */
#include "quarvel/codegen/declarations/kept_links.h"

#include <string>

namespace vantel::codegen {

KeptLinks::KeptLinks(const std::vector<DeclarationNumber>& declaration_numbers,
                     const CodeGeneratorServices& driver) {
  if (!declaration_numbers.empty() && driver.options.trace_level("identifiers") > 0) {
    driver.console.put_line("kept identifiers are:");
    for (DeclarationNumber d : declaration_numbers) driver.console.put_line(std::to_string(d));
  }
  for (DeclarationNumber d : declaration_numbers) {
    ASSERT("IDTABLE: kept decno is a label", d <= generator_limit);
    // A generator number is the plain number raised by generator_base. The stored number has that
    // taken off, so find() must be given the plain one.
    const DeclarationNumber declared = is_generator_number(d) ? d - generator_base : d;
    const std::size_t index = declarations_.size();
    // Were a number listed twice, find() would give the later entry, though declarations() holds
    // both.
    kept_index_[declared] = index;
    declarations_.push_back(
        {declared, is_generator_number(d), driver.module.previous_kept_entry(index)});
  }
}

const KeptLink* KeptLinks::find(DeclarationNumber d) const {
  const auto found = kept_index_.find(d);
  return found == kept_index_.end() ? nullptr : &declarations_[found->second];
}

}  // namespace vantel::codegen
