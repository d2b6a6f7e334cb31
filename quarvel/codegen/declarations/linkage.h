// Declarations that cross from one module to another. The module that keeps one records its C form
// in a KeptCForm, and from that each importer writes the C that declares it.
#pragma once

#include <vector>

#include "quarvel/codegen/declarations/kept_links.h"
#include "quarvel/codegen/emitter.h"

namespace vantel::codegen {

// Makes the entry for an imported identifier.
void external_dec(CEmitter& e, const ImportedDeclaration& import, const KeptLinks& keep_list);

// Writes its C declaration, if the module has turned out to need it.
void external_c_dec(CEmitter& e, DeclarationNumber d);

// For the end of a DECS module's initialiser, to which it may add.
std::vector<KeptCForm> kept_entries(CEmitter& e, const KeptLinks& keep_list);

}  // namespace vantel::codegen
