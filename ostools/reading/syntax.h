// The syntax of a command's parameters: a small grammar over kinds of parameter, each of which has
// a numbered reader.
//
//     make_sequence({Kind::filename, make_optional(Kind::number)})        <filename> [<number>]
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "osif/messages.h"
#include "oslib/line_channel.h"
#include "ostools/reading/scanner.h"

namespace ostools {

// The reader numbers, which users see. A program's own kinds follow these.
enum class Kind {
  wrong_sort = -1,  // Something that the expected kind does not accept.
  none = 0,
  command_name = 1,
  plus,
  minus,
  dot,
  semicolon,
  left_paren,
  right_paren,
  ampersand,
  number,
  identifier,
  function_name,
  name,  // Read as an identifier or a function name, and so is the next.
  declname,
  string,
  filename,
  text,
  context_name,
  imports_name,
  on_off,
  word,
  trim,
  quoted_string,
  character,
};

constexpr int number_of(Kind kind) { return static_cast<int>(kind); }

// One kind, or a list of items.
struct Syntax {
  Syntax(Kind kind = Kind::none) : kind(kind) {}

  bool is_list() const { return !items.empty(); }
  bool takes_nothing() const { return !is_list() && kind == Kind::none; }

  Kind kind;
  std::vector<Syntax> items;
  bool is_alternatives = false;  // One of the items, not each in turn.
  bool is_optional = false;
  bool is_repeated = false;  // Once or more.
};

constexpr Kind no_parameters = Kind::none;

Syntax make_sequence(std::vector<Syntax> items);
Syntax make_alternatives(std::vector<Syntax> items);
Syntax make_optional(Syntax syntax);
Syntax make_repeated(Syntax syntax);

using ReadingProcedure = std::function<Item(Scanner&)>;

// A kind is read by a procedure, or as a syntax over other kinds.
struct ReaderDefinition {
  Kind number;
  std::string name;
  std::variant<ReadingProcedure, Syntax> reader;
  std::string help;
};

using ReaderList = std::vector<ReaderDefinition>;

// Appends the readers, numbering them on from the last in the list.
void add_readers(ReaderList& list, ReaderList readers);

// The readers in number order.
class ReaderTable {
 public:
  // A second reader of one number is a system error, and is left out.
  ReaderTable(ReaderList list, const osif::MessageProcedure& error);

  const ReaderDefinition* find(Kind number) const;
  const ReaderList& all() const { return readers_; }

 private:
  ReaderList readers_;
};

// As in "{<name> | <string>}* [<text>]".
std::string syntax_text(const Syntax& syntax, const ReaderTable& readers);

void print_reader_grammar(oslib::LineChannel& channel, const ReaderTable& readers);

}  // namespace ostools
