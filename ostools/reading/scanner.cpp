/*
 * Keeps one line and a position in it, from which readers take items a character at a time.
 * Starting an item notes its position in item_start_, so that a reader which finds something else
 * can go back there. The readers move to another line only while looking for the start of an item;
 * inside one they see blanks beyond the end, so going back never needs an earlier line. A comma
 * that ends an item is put back, since it also ends the command and introduces the next.
 */
#include "ostools/reading/scanner.h"

#include <algorithm>
#include <utility>

#include "osif/text.h"
#include "ostools/basics/text.h"

namespace ostools {
namespace {

constexpr std::string_view continuation_mark = "..";

bool in_word(char c) { return is_letter(c) || is_digit(c) || is_visible_space(c); }

}  // namespace

Scanner::Scanner(LineSource get_line, osif::MessageProcedure error)
    : get_line_(std::move(get_line)), error_(std::move(error)) {}

void Scanner::fetch_line() {
  position_ = item_start_ = 0;
  line_ = get_line_();
  while (!line_.empty() && is_blank(line_.back())) line_.pop_back();
  // Trailing blanks are gone by now, so "ab..  " still continues and becomes "ab ", while "ab"
  // becomes "ab," and an empty line becomes ",".
  if (line_.ends_with(continuation_mark))
    line_.replace(line_.size() - continuation_mark.size(), continuation_mark.size(), " ");
  else
    line_ += ',';
}

char Scanner::next_char() {
  if (at_line_end()) {
    // The end mark is turned back into the ".." that was typed, for command_lines to show.
    if (continues())
      earlier_lines_.push_back(line_.substr(0, line_.size() - 1).append(continuation_mark));
    fetch_line();
  }
  return line_[position_++];
}

char Scanner::next_char_or_blank() { return at_line_end() ? ' ' : next_char(); }

// Here no command is under way, so a line that asks to be continued is simply over.
char Scanner::next_non_blank_between_commands() {
  for (;;) {
    if (at_line_end()) fetch_line();
    if (const char c = next_char(); !is_blank(c)) return c;
  }
}

// The first comma is the one that ended the previous command or, at the start, the one that line_
// is initialised with. Further commas are skipped, and with them empty lines, which hold nothing
// else.
Item Scanner::read_command_name() {
  earlier_lines_.clear();
  if (next_non_blank_between_commands() == ',') {
    while (next_non_blank_between_commands() == ',') continue;
    back_space();
    if (Item name = read_word(); has_text(name)) return name;
  }
  report(std::string(command_kind_name) + " expected");
  return nil_string;
}

std::vector<std::string> Scanner::command_lines() const {
  std::vector<std::string> lines = earlier_lines_;
  lines.push_back(line_.substr(0, position_));
  return lines;
}

void Scanner::discard_line() {
  // A continuation blank must become a comma too, or the command would run on into the next line.
  line_.back() = ',';
  position_ = line_.size() - 1;
}

char Scanner::same_char() const {
  if (position_ > 0) return line_[position_ - 1];
  report_system_error("same_char:  index zero");
  return '\0';
}

void Scanner::back_space() {
  if (position_ > 0)
    --position_;
  else
    report_system_error("back_space:  no characters left");
}

char Scanner::start_item() {
  const char c = next_char();
  // Set only after the character is read, because next_char may have fetched a line and begun
  // again at zero.
  item_start_ = position_ - 1;
  return c;
}

char Scanner::skip_blanks() {
  for (;;)
    if (const char c = start_item(); !is_blank(c)) return c;
}

// `in_class` must refuse a blank: at the end of the line blanks come without end, and the loop
// stops on nothing else.
std::string Scanner::read_while(CharClass in_class) {
  std::string text(1, same_char());
  for (char c; in_class(c = next_char_or_blank());) text += c;
  return text;
}

Item Scanner::item_not_found() {
  // Must be worked out before the item is restored. The comma itself stays unread, so later items
  // find the end of the command as well.
  const bool command_ends = position_ == item_start_ + 1 && same_char() == ',';
  restore_item();
  return command_ends ? Item("") : nil_string;
}

Item Scanner::restore_item() {
  position_ = item_start_;
  return nil_string;
}

Item Scanner::check_item_end(std::string text, std::string_view kind_name) {
  // Copied now, because skipping to the separator changes the current character that the message
  // quotes.
  const char c = same_char();
  if (c == ',') back_space();
  if (is_separator(c)) return text;

  skip_to_separator();
  // A kind without a name fails silently and leaves the item to be tried by another reader. A
  // named one stays past the bad item, so the report shows it.
  if (kind_name.empty()) return restore_item();
  report("Unexpected character " + osif::in_quotes({&c, 1}) + " in " + std::string(kind_name));
  return nil_string;
}

void Scanner::skip_to_separator() {
  while (!is_separator(next_char_or_blank())) continue;
  back_space();
}

bool Scanner::skip_parameter() {
  const bool found = skip_blanks() != ',';
  if (found)
    skip_to_separator();
  else
    back_space();
  return found;
}

// `word` must not be empty. If OFF is wanted and ON is typed, the O fits and the N does not, so
// the position goes back to before the O.
Item Scanner::read_keyword(ReadMode mode, std::string_view word) {
  if (to_upper(start_item(mode)) != word.front()) return item_not_found();
  for (const char letter : word.substr(1))
    if (to_upper(next_char_or_blank()) != letter) return restore_item();
  // Reads one character past the word, as read_while does, whether or not it is then checked.
  next_char_or_blank();
  return mode.check_end ? check_item_end(std::string(word), word) : std::string(word);
}

Item Scanner::read_symbol(char symbol) {
  return skip_blanks() == symbol ? std::string(1, symbol) : item_not_found();
}

Item Scanner::read_word() {
  const char c = skip_blanks();
  // These need no separator after them, so the text may follow directly.
  if (c == '!' || c == '$') return std::string(1, c);
  if (!is_letter(c)) return item_not_found();
  return check_item_end(osif::upper_case(read_while(in_word)), command_kind_name);
}

Item Scanner::read_rest_of_line(std::string_view kind_name) {
  // Unless the previous item has read the blank that ended it, it is still the current character.
  if (position_ == 0 || same_char() != ' ') next_char_or_blank();
  while (!at_line_end() && is_blank(same_char())) ++position_;

  if (continues()) {
    report(std::string(kind_name) + " may not continue onto the next line");
    return nil_string;
  }
  // For "! ls," the l has just been read and position_ is 3, so the item starts at 2 and "ls" is
  // returned, with the comma left unread. If nothing is left the text is empty, which means that
  // the command ends.
  item_start_ = position_ - 1;
  position_ = line_.size() - 1;
  return line_.substr(item_start_, position_ - item_start_);
}

void Scanner::report(std::string text) const { error_(osif::direct_error, {std::move(text)}); }

void Scanner::report_system_error(std::string text) const {
  error_(osif::direct_unset, {std::move(text)});
}

}  // namespace ostools
