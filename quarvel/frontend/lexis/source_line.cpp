/*
 * Fetches the source line by line and keeps the counts from which places and progress are
 * computed.
 */
#include "quarvel/frontend/lexis/source_line.h"

#include <algorithm>

namespace vantel::frontend {

bool SourceLine::next() {
  const std::optional<std::string_view> line = services_.read_source_line();
  more_lines_ = line.has_value();
  // At the end of the source the text and number of the last line stay, so place() still points
  // there.
  if (!line) return false;
  ++number_;
  earlier_characters_ += text_.size() + 1;
  text_ = *line;
  position_ = 0;
  return true;
}

void SourceLine::pass_over(int lines) {
  for (; lines > 0 && more_lines_; --lines) {
    // Passed lines are numbered but do not replace text_.
    more_lines_ = services_.read_source_line().has_value();
    if (more_lines_) ++number_;
  }
}

const CharEntry& SourceLine::read_past_blanks() {
  for (;;) {
    const CharEntry& entry = read();
    if (entry.char_class != CharClass::blank || at_end()) return entry;
  }
}

int SourceLine::column() const {
  std::size_t column = std::min(position_, text_.size());
  while (column > 0 && text_[column - 1] == ' ') --column;
  return static_cast<int>(column);
}

}  // namespace vantel::frontend
