// The declarations that a DECS module keeps, each paired with what the previous version of the
// module had in its place. A kept declaration takes over that entry's unique name where it can, so
// that the modules which use it need not be translated again.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "quarvel/driver/code_generator_services.h"

namespace vantel::codegen {

struct KeptLink {
  DeclarationNumber declaration_number;
  bool holds_generator;       // It is the variable through which a kept mode is generated.
  const KeptCForm* previous;  // Null when there is nothing to take over.
};

class KeptLinks {
 public:
  // The module must have been compared with its previous version.
  KeptLinks(const std::vector<DeclarationNumber>& declaration_numbers,
            const CodeGeneratorServices& driver);

  const std::vector<KeptLink>& declarations() const { return declarations_; }

  // Null when the number is not kept. Ranges that close earlier use kept numbers too, so the answer
  // holds only for the module's outermost range.
  const KeptLink* find(DeclarationNumber d) const;

 private:
  std::vector<KeptLink> declarations_;
  std::unordered_map<DeclarationNumber, std::size_t> kept_index_;
};

}  // namespace vantel::codegen
