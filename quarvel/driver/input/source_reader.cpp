/*
 * Reads the source a line at a time into one buffer, counting, shortening and star-editing each
 * line before handing out a view of it, which the next read overwrites.
 */
#include "quarvel/driver/input/source_reader.h"

#include "quarvel/driver/input/files.h"

namespace vantel {

SourceReader::SourceReader(const Options& options, SourcePosition& position,
                           Diagnostics& diagnostics)
    : flags_(options.star_edit),
      position_(position),
      diagnostics_(diagnostics),
      file_(open_input(options.source_file)) {
  if (!file_) fatal_message(Message::source_not_found);
}

std::optional<std::string_view> SourceReader::read_source_line() {
  if (osif::read_line(file_, line_, osif::ignore_msg) != osif::io_done) return std::nullopt;
  ++position_.line_count;
  if (line_.size() > max_line_length) {
    diagnostics_.error_message(Message::line_too_long);
    line_.resize(max_line_length);
  }
  star_edit();
  return line_;
}

void SourceReader::star_edit() {
  if (line_.size() < 2 || (line_[0] != '*' && line_[0] != '%')) return;
  const bool flag_is_set = flags_[static_cast<unsigned char>(line_[1])];
  // A line that does not count becomes empty but is still returned and counted; in one that does,
  // two blanks keep the later columns in place.
  if (flag_is_set == (line_[0] == '*'))
    line_[0] = line_[1] = ' ';
  else
    line_.clear();
}

}  // namespace vantel
