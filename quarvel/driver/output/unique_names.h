// Unique names: the seven capitals that make every invented C name different from all others in
// the program. They come from a counter whose first letter varies fastest. Modules get different
// names because each translation starts where the seed file says that the last one stopped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "osif/lock.h"
#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/records/options.h"

namespace vantel {

inline constexpr std::size_t unique_name_length = 7;

bool is_unique_name(std::string_view text);

// Follows the seed in the configuration block of the generated C.
std::string_view name_seed_origin_text(SeedOrigin origin);

class UniqueNames {
 public:
  UniqueNames(const Options& options, ConfigInfo& config, Diagnostics& diagnostics)
      : options_(options), config_(config), diagnostics_(diagnostics) {}

  // Starts the counter from the origin that the options choose, or else, with warnings, from
  // AAAAAAA.
  void set_name_seed();

  std::string next_unique_name();

  // Keeps the counter from giving a name that is already taken.
  void reserve(const std::string& name) { reserved_.insert(name); }

  // The first line of the C file, from which a later translation can take the same seed.
  std::string uname_header() const;

  // From the seed file, if it was read, and then lets the other translations that share it go on.
  // False, after an error, if it cannot be written.
  bool write_back_seed();

 private:
  std::optional<std::string> read_seed();
  std::optional<std::string> read_seed_from_file();
  std::optional<std::string> read_seed_from_c_file();
  void advance();

  const Options& options_;
  ConfigInfo& config_;
  Diagnostics& diagnostics_;
  std::string counter_;
  std::unordered_set<std::string> reserved_;
  osif::FileLock seed_lock_;
};

}  // namespace vantel
