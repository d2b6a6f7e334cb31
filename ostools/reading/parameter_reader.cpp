#include "ostools/reading/parameter_reader.h"

#include <string>
#include <utility>
#include <vector>

#include "osif/text.h"
#include "oslib/put.h"
#include "ostools/basics/hidden_words.h"
#include "ostools/basics/scoped_value.h"

namespace ostools {
namespace {

ParseValue wrong_sort() { return {{Kind::wrong_sort}}; }
bool is_wrong_sort(const ParseValue& value) { return value.leaf.kind == Kind::wrong_sort; }

ParseValue list_of(ParseValue first, int choice = 0) {
  ParseValue list{.choice = choice};
  list.values.push_back(std::move(first));
  return list;
}

// The list once through, neither optional nor repeated.
Syntax bare(Syntax list) {
  list.is_optional = list.is_repeated = false;
  return list;
}

// Where an item is `mandatory` its absence is reported; otherwise the caller decides.
class ParameterReader {
 public:
  ParameterReader(Scanner& scanner, const ReaderTable& readers, oslib::LineChannel* trace)
      : scanner_(scanner), readers_(readers), trace_(trace) {}

  ParseValue read(const Syntax& syntax) {
    if (trace_) trace({"Reading ", text_of(syntax)});
    ParseValue value = read_to_end(syntax);
    if (trace_) trace({"End"});
    return value.was_read() ? std::move(value) : ParseValue{};
  }

 private:
  ParseValue read_to_end(const Syntax& syntax) {
    if (syntax.takes_nothing()) {
      if (scanner_.skip_parameter()) scanner_.report("This command does not have parameters");
      return {};
    }
    ParseValue value = read_rule(syntax, true);
    if (!syntax.is_list() && !value.was_read())
      report_wrong_sort(syntax, value);
    else if (scanner_.skip_parameter())
      scanner_.report(is_wrong_sort(value) ? wrong_sort_text(syntax) : "Unexpected parameter");
    return value;
  }

  ParseValue read_rule(const Syntax& syntax, bool mandatory) {
    const auto step = deeper();
    if (trace_) trace({mandatory, " Read rule ", text_of(syntax)});
    if (!syntax.is_list()) return read_kind(syntax.kind, mandatory);

    ParseValue value = read_once(syntax, mandatory && !syntax.is_optional);
    if (!value.was_read()) return value;
    ParseValue list = list_of(std::move(value));
    if (syntax.is_repeated) read_repetition(syntax, list.values);
    return list;
  }

  ParseValue read_kind(Kind kind, bool mandatory) {
    const ReaderDefinition* definition = readers_.find(kind);
    if (!definition) {
      scanner_.report_system_error("read_rule - illegal reader: " +
                                   std::to_string(number_of(kind)));
      return wrong_sort();
    }
    if (const Syntax* syntax = std::get_if<Syntax>(&definition->reader))
      return read_rule(*syntax, mandatory);

    Item item = std::get<ReadingProcedure>(definition->reader)(scanner_);
    if (!has_text(item)) {
      if (trace_) trace({item ? "Nothing read" : "Wrong sort of parameter"});
      return item ? ParseValue{} : wrong_sort();
    }
    if (trace_) trace({number_of(kind), ' ', osif::in_quotes(mask_private_words(*item))});
    return {{kind, std::move(*item)}};
  }

  ParseValue read_once(const Syntax& list, bool mandatory) {
    const auto step = deeper();
    if (trace_)
      trace(
          {mandatory, list.is_alternatives ? " Alternatives " : " Product ", text_of(bare(list))});
    return list.is_alternatives ? read_alternatives(list, mandatory)
                                : read_product(list, mandatory);
  }

  // The end of the command is the same to every alternative, so it stops the search too.
  ParseValue read_alternatives(const Syntax& list, bool mandatory) {
    ParseValue value = wrong_sort();
    for (int choice = 0; choice < std::ssize(list.items) && is_wrong_sort(value); ++choice) {
      value = read_rule(list.items[choice], false);
      if (value.was_read()) return list_of(std::move(value), choice);
    }
    if (mandatory) report_wrong_sort(bare(list), value);
    return value;
  }

  // Once one item has been read, the sequence is there and the others are due.
  ParseValue read_product(const Syntax& list, bool mandatory) {
    ParseValue product;
    for (const Syntax& item : list.items) {
      const bool due = mandatory || product.was_read();
      ParseValue value = read_rule(item, due);
      if (value.was_read()) {
        product.values.push_back(std::move(value));
      } else if (!item.is_optional) {
        if (due) report_wrong_sort(item, value);
        return product.was_read() ? product : value;
      }
    }
    return product;
  }

  void read_repetition(const Syntax& list, std::vector<ParseValue>& values) {
    const auto step = deeper();
    if (trace_) trace({"More than one ", text_of(list)});
    for (ParseValue value; (value = read_once(list, false)).was_read();)
      values.push_back(std::move(value));
  }

  void report_wrong_sort(const Syntax& expected, const ParseValue& found) {
    if (!is_wrong_sort(found)) return scanner_.report(text_of(expected) + " expected");
    scanner_.skip_to_separator();
    scanner_.report(wrong_sort_text(expected));
  }

  std::string wrong_sort_text(const Syntax& expected) const {
    return "Wrong sort of parameter - " + text_of(expected) + " expected";
  }

  std::string text_of(const Syntax& syntax) const { return syntax_text(syntax, readers_); }

  ScopedValue<int> deeper() { return {indentation_, indentation_ + 2}; }

  // The indentation goes before the next line, not this one.
  void trace(oslib::Items items) {
    put_items(*trace_, items);
    put_items(*trace_, {oslib::newline, oslib::blanks(indentation_)});
  }

  Scanner& scanner_;
  const ReaderTable& readers_;
  oslib::LineChannel* trace_;
  int indentation_ = 0;
};

}  // namespace

ParseValue read_parameters(Scanner& scanner, const ReaderTable& readers, const Syntax& syntax,
                           oslib::LineChannel* trace) {
  return ParameterReader(scanner, readers, trace).read(syntax);
}

}  // namespace ostools
