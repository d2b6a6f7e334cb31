// What a DECS module keeps, and its encoding as the spec that other modules import. The spec stands
// alone: it numbers the modes that it needs afresh, and describes each just before its first use.
#pragma once

#include <vector>

#include "quarvel/frontend/state/compilation.h"

namespace vantel::frontend {

struct EncodedSpec {
  SpecBytes spec;
  std::vector<DeclarationNumber>
      declaration_numbers;  // Of the kept things that exist at run time, in order.
};

class KeepList {
 public:
  // Each reports an item that is kept already.
  void keep_identifier(Compilation& c, const DeclaredIdentifier& identifier);
  void keep_mode(Compilation& c, const BoldWord& indication);
  void keep_operator(Compilation& c, const BoldWord& op, const OperatorVersion& version);

  // May add modes to the table, and reports what the coding cannot hold.
  EncodedSpec encode_spec(Compilation& c) const;

 private:
  struct Item {
    const DeclaredIdentifier* identifier = nullptr;
    const BoldWord* word = nullptr;
    const OperatorVersion* version = nullptr;

    bool operator==(const Item&) const = default;
  };

  void add(Compilation& c, Item item);

  std::vector<Item> items_;
};

}  // namespace vantel::frontend
