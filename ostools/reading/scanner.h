// The command-line scanner: the current line, and a position in it.
//
// A comma ends a command, and every line is given one as its end mark. A line that ends in ".." is
// given a blank instead, and so runs on into the next. The position is also how much of the line an
// error report shows, so it matters exactly how far a reader has gone when it complains.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "osif/messages.h"

namespace ostools {

// What a reader makes of the line: its text; the empty text, if the command ends here; or
// `nil_string`, having read nothing, if something of another kind stands here.
using Item = std::optional<std::string>;
constexpr std::nullopt_t nil_string = std::nullopt;
inline bool has_text(const Item& item) { return item && !item->empty(); }

// Whether blanks may precede an item, and whether a separator must follow it.
struct ReadMode {
  bool skip_blanks;
  bool check_end;
};
constexpr ReadMode skip_and_check{true, true};
constexpr ReadMode skip_only{true, false};
constexpr ReadMode check_only{false, true};
constexpr ReadMode no_skip_no_check{false, false};

constexpr std::string_view prompt_arrow = " <- ";
constexpr std::string_view command_kind_name = "<IRKO-command>";

class Scanner {
 public:
  using LineSource = std::function<std::string()>;
  using CharClass = bool (*)(char);

  Scanner(LineSource get_line, osif::MessageProcedure error);

  // Skips the commas before the name, of which there must be one.
  Item read_command_name();

  // The command as far as it has been read, a text for each line.
  std::vector<std::string> command_lines() const;

  // Leaves only an end mark to be read.
  void discard_line();

  // Goes on to the next line when this one is used up.
  char next_char();

  // Stays on this line, beyond whose end lie blanks.
  char next_char_or_blank();

  char same_char() const;
  void back_space();
  bool at_line_end() const { return position_ == line_.size(); }

  // Each of these begins an item and gives its first character.
  char start_item();
  char skip_blanks();
  char start_item(ReadMode mode) { return mode.skip_blanks ? skip_blanks() : start_item(); }

  // The current character and all that follow it in the class. Reads the first one that does not.
  std::string read_while(CharClass in_class);

  // A reader's ways out. The first is for a first character that does not fit, and may find that
  // the command has ended; the second undoes the item; the third wants the current character to be
  // a separator, and complains in the name of the kind, if it has one.
  Item item_not_found();
  Item restore_item();
  Item check_item_end(std::string text, std::string_view kind_name);

  void skip_to_separator();

  // False, with nothing skipped, at the end of the command.
  bool skip_parameter();

  // `word` is in upper case, and is matched in either.
  Item read_keyword(ReadMode mode, std::string_view word);
  Item read_symbol(char symbol);

  // A command word, in upper case, or "!" or "$".
  Item read_word();

  // All that is left of the line, commas included.
  Item read_rest_of_line(std::string_view kind_name);

  // An error in what the user typed, and one in the program.
  void report(std::string text) const;
  void report_system_error(std::string text) const;

 private:
  bool continues() const { return line_.back() == ' '; }
  void fetch_line();
  char next_non_blank_between_commands();

  LineSource get_line_;
  osif::MessageProcedure error_;
  std::string line_ = ",";                  // Never empty: its last character is the end mark.
  std::size_t position_ = 0;                // How many of its characters have been read.
  std::size_t item_start_ = 0;              // The position before the current item.
  std::vector<std::string> earlier_lines_;  // Of the current command, as typed.
};

}  // namespace ostools
