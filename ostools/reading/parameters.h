// A command's parameters once they have been read, and how its action takes them as typed values.
//
//     const std::string file = args.get_filename(".irt").whole;          <filename> [<number>]
//     const int length = args.is_number() ? args.get_number() : 0;
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "osif/messages.h"
#include "osif/names.h"
#include "ostools/reading/syntax.h"

namespace ostools {

struct Parameter {
  Kind kind = Kind::none;
  std::string text;
};

// The parameters in the shape of their syntax: one of them, or a list.
struct ParseValue {
  Parameter leaf;
  std::vector<ParseValue> values;
  int choice = 0;  // Which of the alternatives was taken, from 0.

  bool was_read() const { return !values.empty() || leaf.kind > Kind::none; }
};

// Every parameter that was read, in order.
std::vector<Parameter> to_parameter_row(const ParseValue& value);

struct Trim {
  int low, high;
};

struct ContextImports {
  std::string context, imports;
};

// A test looks at the next parameter and a `get_` takes it. To take a parameter of another kind, or
// one that is not there, is a system error: the action does not agree with its syntax.
class Parameters {
 public:
  Parameters(const ParseValue& value, const osif::MessageProcedure& error);

  // Whether all have been taken, or none was given.
  bool empty() const { return next_ == row_.size(); }

  bool is(Kind kind) const { return next_kind() == kind; }
  std::string get(Kind kind);

  // Takes the next parameter if it is of the kind, as a symbol is taken.
  bool skip(Kind kind);

  // clang-format off
  bool is_command_name() const       { return is(Kind::command_name); }
  bool is_plus() const               { return is(Kind::plus); }
  bool is_minus() const              { return is(Kind::minus); }
  bool is_dot() const                { return is(Kind::dot); }
  bool is_semicolon() const          { return is(Kind::semicolon); }
  bool is_left_paren() const         { return is(Kind::left_paren); }
  bool is_right_paren() const        { return is(Kind::right_paren); }
  bool is_ampersand() const          { return is(Kind::ampersand); }
  bool is_number() const             { return is(Kind::number); }
  bool is_identifier() const         { return is(Kind::identifier); }
  bool is_function_name() const             { return is(Kind::function_name); }
  bool is_name() const               { return is_identifier() || is_function_name(); }
  bool is_declname() const           { return is_name(); }
  bool is_string() const             { return is(Kind::string); }
  bool is_filename() const           { return is(Kind::filename); }
  bool is_text() const               { return is(Kind::text); }
  bool is_context_name() const        { return is(Kind::context_name); }
  bool is_imports_name() const        { return is(Kind::imports_name); }
  bool is_context_or_imports() const { return is_context_name() || is_imports_name(); }
  bool is_on_off() const             { return is(Kind::on_off); }
  bool is_word() const               { return is(Kind::word); }
  bool is_trim() const               { return is(Kind::trim); }
  bool is_quoted_string() const      { return is(Kind::quoted_string); }
  bool is_character() const          { return is(Kind::character); }

  std::string get_command_name()  { return get(Kind::command_name); }
  std::string get_identifier()    { return get(Kind::identifier); }
  std::string get_function_name()        { return get(Kind::function_name); }
  std::string get_name()          { return is_identifier() ? get_identifier() : get_function_name(); }
  std::string get_declname()      { return get_name(); }
  std::string get_string()        { return get(Kind::string); }
  std::string get_text()          { return get(Kind::text); }
  std::string get_context_name()   { return get(Kind::context_name); }
  std::string get_imports_name()   { return get(Kind::imports_name); }
  std::string get_quoted_string() { return get(Kind::quoted_string); }
  // clang-format on

  int get_number();
  char get_character();

  // With its $NAMEs substituted, and completed from the default.
  osif::FileNameParts get_filename(std::string_view default_name);

  // As many as follow, which may be none.
  std::vector<std::string> get_names();
  std::vector<std::string> get_strings();

  // A bound that was left out is its limit. Bounds beyond the limits, or crossed, are an error.
  Trim get_trim(Trim limits);

  // "context/imports", of which either or both may be absent.
  ContextImports get_context_imports(std::string default_context);

  // Which of the upper-case words this is, from 1. Any other is an error, and gives 0.
  int word_choice(std::initializer_list<std::string_view> words);

  // Sets the flag from an optional ON or OFF, or turns it over. Gives a line that says so.
  std::string set_flag(bool& flag, std::string_view flag_name);

 private:
  Kind next_kind() const { return empty() ? Kind::none : row_[next_].kind; }
  void check_no(Kind expected) const;

  std::vector<Parameter> row_;
  std::size_t next_ = 0;
  const osif::MessageProcedure& error_;
};

}  // namespace ostools
