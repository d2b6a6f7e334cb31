/*
 * Builds syntaxes, keeps the numbered readers in order and writes a syntax out as grammar text.
 * The make_ functions nest lists and set flags on them; syntax_text walks the result, looking up
 * the name of each single kind in the ReaderTable. A kind that is itself defined by a syntax
 * appears there by name and is not expanded.
 */
#include "ostools/reading/syntax.h"

#include <algorithm>
#include <utility>

#include "oslib/put.h"

namespace ostools {
namespace {

constexpr oslib::Columns grammar_tab = 12;

// A list gets the flags of its callers directly, so making a syntax both repeated and optional
// marks one list twice. A single kind is wrapped first, because syntax_text looks at flags only on
// lists.
Syntax as_list(Syntax syntax) {
  return syntax.is_list() ? std::move(syntax) : make_sequence({std::move(syntax)});
}

// In braces, if it would otherwise read as several items.
std::string as_one_item(std::string text) {
  // Only a blank outside all brackets counts: "a b" becomes "{a b}", but "[a b]" is left alone.
  int depth = 0;
  for (const char c : text) {
    if (c == '[' || c == '{') ++depth;
    if (c == ']' || c == '}') --depth;
    if (c == ' ' && depth == 0) return '{' + text + '}';
  }
  return text;
}

std::string items_text(const Syntax& list, const ReaderTable& readers) {
  // A single item needs no braces here; if the list is repeated, syntax_text adds them.
  if (list.items.size() == 1) return syntax_text(list.items.front(), readers);
  std::string text;
  for (const Syntax& item : list.items) {
    if (&item != &list.items.front()) text += list.is_alternatives ? " | " : " ";
    text += as_one_item(syntax_text(item, readers));
  }
  return text;
}

}  // namespace

Syntax make_sequence(std::vector<Syntax> items) {
  Syntax list;
  list.items = std::move(items);
  return list;
}

Syntax make_alternatives(std::vector<Syntax> items) {
  Syntax list = make_sequence(std::move(items));
  list.is_alternatives = true;
  return list;
}

Syntax make_optional(Syntax syntax) {
  Syntax list = as_list(std::move(syntax));
  list.is_optional = true;
  return list;
}

Syntax make_repeated(Syntax syntax) {
  Syntax list = as_list(std::move(syntax));
  list.is_repeated = true;
  return list;
}

void add_readers(ReaderList& list, ReaderList readers) {
  for (ReaderDefinition& reader : readers) {
    // Any number already in the definition is overwritten. An empty list starts at 1, and after a
    // last reader numbered 23 the next is 24, so the order of definitions must agree with the
    // order of Kind.
    reader.number = Kind{number_of(list.empty() ? Kind::none : list.back().number) + 1};
    list.push_back(std::move(reader));
  }
}

ReaderTable::ReaderTable(ReaderList list, const osif::MessageProcedure& error) {
  // Being stable, the sort keeps readers of the same number in the order given, so the first of
  // them is the one retained. It also lets find search readers_ while it is still being filled.
  std::stable_sort(
      list.begin(), list.end(),
      [](const ReaderDefinition& a, const ReaderDefinition& b) { return a.number < b.number; });
  for (ReaderDefinition& reader : list) {
    if (find(reader.number))
      error(osif::direct_unset, {"initialise_commands:  duplicate reader"});
    else
      readers_.push_back(std::move(reader));
  }
}

// The pointer leads into the table and must not be used after it is gone.
const ReaderDefinition* ReaderTable::find(Kind number) const {
  const auto reader =
      std::partition_point(readers_.begin(), readers_.end(),
                           [=](const ReaderDefinition& r) { return r.number < number; });
  return reader != readers_.end() && reader->number == number ? &*reader : nullptr;
}

std::string syntax_text(const Syntax& syntax, const ReaderTable& readers) {
  if (syntax.takes_nothing()) return "";
  if (!syntax.is_list()) {
    const ReaderDefinition* reader = readers.find(syntax.kind);
    return reader ? reader->name : "illegal";
  }
  std::string text = items_text(syntax, readers);
  if (syntax.is_optional) text = '[' + text + ']';
  // Alternatives a and b, repeated, give "{a | b}*"; if they are optional as well, the brackets
  // already hold them together and the result is "[a | b]*".
  return syntax.is_repeated ? as_one_item(text) + '*' : text;
}

void print_reader_grammar(oslib::LineChannel& channel, const ReaderTable& readers) {
  for (const ReaderDefinition& reader : readers.all()) {
    put_text(channel, reader.name);
    // A kind read by a procedure, or defined as just one other kind, gets its name without a rule.
    if (const Syntax* syntax = std::get_if<Syntax>(&reader.reader); syntax && syntax->is_list())
      put_items(channel, {oslib::tab_stop(grammar_tab), "::= ", syntax_text(*syntax, readers)});
    newline(channel);
    if (!reader.help.empty()) put_items(channel, {reader.help, oslib::newlines(2)});
  }
}

}  // namespace ostools
