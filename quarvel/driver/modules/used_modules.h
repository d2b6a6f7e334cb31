// The DECS modules that the module being translated uses, and the C text that ties it to them. The
// front end numbers the imported declarations in keep-list order, which pairs each with the C form
// that its own module's translation recorded.
//
// Procedure values pass between modules, so all of them must deliver structured results in one way:
// the module is translated in the way of those it uses whose specs have a result that may be one,
// whatever its own options say.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/output/c_streams.h"
#include "quarvel/driver/records/imperative.h"
#include "quarvel/driver/records/options.h"

namespace vantel {

struct ImportedDeclaration {
  std::string name;  // "anonymous" for the generator of a kept mode.
  Mode mode;
  DeclarationNumber declaration_number;
  KeptCForm kept;
};

class UsedModules {
 public:
  UsedModules(const Options& options, Diagnostics& diagnostics, CStreams& streams)
      : options_(options), diagnostics_(diagnostics), streams_(streams) {}

  // A module counts as used from its first import on. It is refused if its C cannot be followed.
  void announce(const ModuleDetails& module);
  void add_imported_decl(const Import& import);

  // How the C of this module is made: as that of the modules it follows, or else as its options
  // say.
  InterfaceOptions interface() const {
    InterfaceOptions interface = options_.interface;
    if (followed_) interface.return_structs = followed_->return_structs;
    return interface;
  }

  // The C names of the modules' initialisers.
  std::vector<std::string> unames() const;

  // Declares and calls the modules' initialisers at level 0, and hands over each import.
  void write_decs_init_calls(
      const std::function<void(const ImportedDeclaration&)>& external_dec) const;

  // Writes the import sections, for which `external_c_dec` writes each declaration.
  void write_imports(const std::function<void(DeclarationNumber)>& external_c_dec) const;

 private:
  struct UsedModuleEntry {
    std::string name;  // Fit to stand in a comment.
    std::string uname;
    std::vector<KeptCForm> keep_list;
    std::vector<ImportedDeclaration> imports;
  };

  struct FollowedModule {
    std::string name;
    bool return_structs;
  };

  void follow(const ModuleDetails& module);
  std::string remark(const std::string& text) const;

  const Options& options_;
  Diagnostics& diagnostics_;
  CStreams& streams_;
  std::optional<ModuleDetails> announced_;
  std::optional<FollowedModule> followed_;  // The first one that has such a result.
  std::vector<UsedModuleEntry> used_;       // The last one comes first in the C text.
};

}  // namespace vantel
