// The module being translated: what it keeps, and how that compares with its previous version.
//
// An interface that has not changed takes over the previous version's unique names, so that the
// modules that use it still match its C and need not be translated again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/output/c_streams.h"
#include "quarvel/driver/output/unique_names.h"
#include "quarvel/driver/records/module_details.h"
#include "quarvel/driver/records/options.h"

namespace vantel {

class ModuleFinder;

class CurrentModule {
 public:
  CurrentModule(const Options& options, const ConfigInfo& config, Diagnostics& diagnostics,
                UniqueNames& names, ModuleFinder& finder, CStreams& streams)
      : options_(options),
        config_(config),
        diagnostics_(diagnostics),
        names_(names),
        finder_(finder),
        streams_(streams) {}

  // What the front end says of it.
  void check_module_context(const ModuleHeading& heading);
  void enter_spec(const ModuleSpec& spec);

  const std::string& name() const { return details_.heading.name; }
  bool is_decs() const { return details_.heading.type == ModuleHeading::decs; }

  // Settles the module's unique names, for C made as `interface` says. The rest of this class is
  // for use after it.
  void compare_with_previous_version(const InterfaceOptions& interface);

  // Names the initialiser of a DECS module.
  const std::string& unique_name() const { return details_.unique_name; }
  // Puts that name into C, where it changes if the module turns out to be incompatible after all.
  void put_uname(int stream);
  std::optional<std::int64_t> spec_change_time() const;

  // What the previous version had at this place of the keep list, counted from 0. Null when it had
  // nothing there that could be taken over.
  const KeptCForm* previous_kept_entry(std::size_t index) const;

  // Ends a DECS module. Says whether it is compatible with its previous version, which it is not
  // if any entry differs in any way from the previous one, and makes its module information. An
  // incompatible module never keeps the previous version's names for itself and its spec, so that
  // a user that was translated against the old interface fails to link.
  void write_modinfo(std::vector<KeptCForm> keep_list);

  // The text for the module information file, once there is one.
  const std::optional<std::string>& modinfo() const { return modinfo_; }

 private:
  bool compare_keep_lists(const ModuleDetails& previous);
  bool compare_spec(ModuleSpec& spec, const ModuleSpec* previous);
  bool compare_contexts(const ModuleDetails& previous);
  bool compare_options(const ModuleDetails& previous);
  void take_over(ModuleSpec& spec, const ModuleSpec& previous);
  void renew(ModuleSpec& spec);
  void renew_names_taken_over(ModuleSpec& spec);

  const Options& options_;
  const ConfigInfo& config_;
  Diagnostics& diagnostics_;
  UniqueNames& names_;
  ModuleFinder& finder_;
  CStreams& streams_;

  ModuleDetails details_;
  std::string previous_uname_, previous_spec_uname_;
  std::optional<std::size_t> uname_in_c_;
  std::vector<KeptCForm> previous_keep_list_;
  bool previous_version_found_ = false;
  bool previous_version_compatible_ = false;
  std::optional<std::string> modinfo_;
};

}  // namespace vantel
