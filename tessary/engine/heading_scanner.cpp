/*
 * Splits the start of a source into heading symbols, one for each call of read_heading_symbol. All
 * reading goes through next_source_char, which drops comments and fetches lines as they are
 * needed, so a symbol or a comment can run over a line end. The end of the source comes out as an
 * EndOfSource exception from whichever call meets it.
 */
#include "tessary/engine/heading_scanner.h"

#include "ostools/basics/text.h"
#include "tessary/failure.h"

namespace kv {
namespace {

using Kind = HeadingSymbol::Kind;

Kind kind_of(std::string_view bold_word) {
  if (bold_word == "PROGRAM") return Kind::program;
  if (bold_word == "DECS") return Kind::decs;
  if (bold_word == "USE") return Kind::use;
  if (bold_word == "CONTEXT") return Kind::context;
  return bold_word == "VOID" ? Kind::void_ : Kind::other;
}

bool is_space(char c) { return c == ' ' || c == '\t'; }

bool in_identifier(char c) {
  return ostools::is_lower(c) || ostools::is_digit(c) || c == '_' || is_space(c);
}

}  // namespace

HeadingScanner::HeadingScanner(const std::string& path)
    : file_(osif::open_file(path, osif::read_access, fail_on_error)) {}

HeadingSymbol HeadingScanner::read_heading_symbol() {
  take_while(is_space);
  const char first = next_source_char();
  // Copied now, because take_while may read on into the next line and replace star_.
  const StarPair star = star_;
  if (ostools::is_lower(first)) return {Kind::identifier, take_while(in_identifier), star};
  if (ostools::is_upper(first)) return {kind_of(take_while(ostools::is_upper)), "", star};
  ++position_;
  return {first == ',' ? Kind::comma : Kind::other, "", star};
}

// Moves to the next character that is outside comments.
char HeadingScanner::next_source_char() {
  for (std::size_t open_comments = 0;; ++position_) {
    if (position_ == line_.size()) read_heading_line();
    const char c = line_[position_];
    if (c == '{')
      ++open_comments;
    else if (open_comments == 0)
      return c;
    else if (c == '}')
      --open_comments;
  }
}

// Leaves the blanks out.
std::string HeadingScanner::take_while(bool (*belongs)(char)) {
  std::string text;
  // Blanks, comments and line ends do not break an identifier: "my {x} mod" gives "mymod".
  for (char c; belongs(c = next_source_char()); ++position_)
    if (!is_space(c)) text += c;
  return text;
}

void HeadingScanner::read_heading_line() {
  if (read_line(file_, line_, fail_on_error) != osif::io_done) throw EndOfSource{};
  const bool starred = line_.size() >= 2 && StarPair::begins_with(line_[0]);
  star_ = starred ? StarPair{static_cast<StarPair::Kind>(line_[0]), line_[1]} : StarPair{};
  position_ = star_.text().size();
  // The added blank ends a bold word at the end of its line, and gives next_source_char a
  // character to look at when the line is empty.
  line_ += ' ';
}

}  // namespace kv
