// The settings of one translation, as the environment and the command line leave them, and the
// record of how it was made that goes into the generated C.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quarvel/driver/char_table.h"
#include "quarvel/driver/messages.h"
#include "quarvel/driver/records/module_details.h"

namespace vantel {

inline constexpr std::string_view vantel_version = "Vantel_34.5";

// Directories, in the order in which they are searched.
using SearchPath = std::vector<std::string>;

// Indexed by the flag's character.
using StarEditFlags = std::bitset<256>;

enum class SeedOrigin { c_file, seed_file, option, fallback };
enum class CStreamPolicy { memory, file };

struct DebugModule {
  std::string name;
  int level;
};

struct Options {
  std::string source_file;  // As the command line names it.

  // The language.
  CharOptions chars;
  StarEditFlags star_edit;
  bool optbool = false;
  bool oldalien = false;

  // The language, and the generated C, as far as the users of a module depend on them: it is
  // recorded for them, and a module that uses others is translated as they were.
  InterfaceOptions interface;

  // The generated C.
  bool verbose = false;
  bool line_directives = false;
  bool mark_closures = false;
  bool stack_closures = false;
  bool skip = false;

  // Other modules, and the previous version of this one.
  SearchPath module_path;
  SearchPath c_path;
  SearchPath library_path;  // At most one directory.
  std::size_t file_name_length = max_name_length;
  bool keep_list = false;  // A keep list that has only grown at its end is unchanged.

  SeedOrigin seed_origin = SeedOrigin::seed_file;
  std::string seed_file;
  std::string seed_letters;  // For SeedOrigin::option.

  // What is written, and where.
  CStreamPolicy c_stream_policy = CStreamPolicy::memory;
  bool tmp = false;
  bool check = false;

  // Debugging the translator.
  bool stream = false;
  int trace = 0;
  std::vector<DebugModule> debug_modules;

  // The debug level of a component: that of the last -m that names it or "all", else 0.
  int trace_level(std::string_view component) const;

  std::string source_leaf() const;  // The source's name without its directory.
  std::string base_name() const;    // And without its extension.

  // The name of the C file or of a temporary stream file.
  std::string output_name(std::string_view extension) const;
};

struct EnvironmentVariable {
  std::string name;
  std::string value;
};

struct ConfigInfo {
  std::int64_t translation_time = 0;
  std::string current_directory;
  std::string name_seed;
  SeedOrigin name_seed_origin = SeedOrigin::fallback;
  std::vector<std::string> arguments;            // The program's name first.
  std::vector<EnvironmentVariable> environment;  // The last one read comes first.
  std::vector<std::string> modinfo_files;        // Likewise.
};

}  // namespace vantel
