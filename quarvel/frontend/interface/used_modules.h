// How the names of other modules become visible: by the USE list, by the CONTEXT clause, or by
// being used while declared nowhere, which fetches the library module that keeps them.
#pragma once

#include <string>

#include "quarvel/frontend/state/compilation.h"

namespace vantel::frontend {

// Imports the module of this name into the current range, or the library module that keeps this
// name, if there is one, into the global names.
void search_used_modules(Compilation& c, const std::string& name, SoughtName sought);

// Takes into use the hole `part` of a program, as the context of this module.
void use_module(Compilation& c, const ModuleDetails& program, const std::string& part);

// An identifier that is declared nowhere is reported at its first use, and has the fault mode.
const DeclaredIdentifier& identify(Compilation& c, const std::string& name, SourcePlace place);

// At the end of the module: says how often each of those was used.
void report_undeclared_identifiers(Compilation& c);

// Reports an imported object that the outer level of a DECS module may not touch.
void check_kept_mode(Compilation& c, Mode mode);

}  // namespace vantel::frontend
