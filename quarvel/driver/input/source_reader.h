// The lines of the source, after star-edit: a line that begins "*X" counts only if the flag X is
// set, and one that begins "%X" only if it is not. The two characters never reach the lexer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "osif/files.h"
#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/records/options.h"

namespace vantel {

class SourceReader {
 public:
  static constexpr std::size_t max_line_length = 160;

  SourceReader(const Options& options, SourcePosition& position, Diagnostics& diagnostics);

  // Counts the line in the position. A read that fails ends the source.
  std::optional<std::string_view> read_source_line();

 private:
  void star_edit();

  const StarEditFlags flags_;
  SourcePosition& position_;
  Diagnostics& diagnostics_;
  osif::OsFile file_;
  std::string line_;
};

}  // namespace vantel
