// The line being scanned. A blank stands behind its last character, so every symbol ends on the
// line, and a scanner may always read one character too far and step back.
#pragma once

#include <cstddef>
#include <string>

#include "quarvel/driver/front_end_services.h"
#include "quarvel/frontend/reporting/reporter.h"

namespace vantel::frontend {

class SourceLine {
 public:
  explicit SourceLine(const FrontEndServices& services) : services_(services) {}

  // Goes to the start of the next line; false at the end of the source.
  bool next();
  // Reads up to this many lines without looking at them.
  void pass_over(int lines);

  const CharEntry& read() {
    ++position_;
    return services_.char_table[last()];
  }
  // Reads on to the first character that is not a blank inside the line.
  const CharEntry& read_past_blanks();
  void unread() { --position_; }

  // The character read last, and whether it is the blank behind the line.
  char last() const { return at_end() ? ' ' : text_[position_ - 1]; }
  bool at_end() const { return position_ > text_.size(); }

  // The number of characters read.
  std::size_t position() const { return position_; }
  void go_back_to(std::size_t position) { position_ = position; }

  // The number of characters read of the whole source.
  std::size_t progress() const { return earlier_characters_ + position_; }

  // Of the last character read that is not a space, from 1; 0 if there is none.
  int column() const;
  // The lines are numbered from 1, as the driver numbers them.
  SourcePlace place() const { return {number_, column()}; }

 private:
  const FrontEndServices& services_;
  std::string text_;
  std::size_t position_ = 0;
  std::size_t earlier_characters_ = 0;
  int number_ = 0;  // Of lines read.
  bool more_lines_ = true;
};

}  // namespace vantel::frontend
