/*
 * Flattens the tree of values from the parser into one row, and hands it out from the front as
 * typed values. The tests look at the kind of the parameter at next_ and the takers move past it,
 * so an action has to take its parameters in the order of its syntax. Taking the wrong kind is
 * reported as direct_unset, while a bound or a word outside what the action allows is reported as
 * direct_error.
 */
#include "ostools/reading/parameters.h"

#include <algorithm>
#include <utility>

#include "ostools/basics/text.h"
#include "ostools/reading/kernel_readers.h"

namespace ostools {
namespace {

// Depth first, so the row keeps the order of the syntax. Kinds none and wrong_sort are not above
// zero and stay out, which lets Kind::none stand for the end of the row.
void append_parameters(std::vector<Parameter>& row, const ParseValue& value) {
  if (value.leaf.kind > Kind::none) row.push_back(value.leaf);
  for (const ParseValue& inner : value.values) append_parameters(row, inner);
}

// The readers give only well-formed numbers.
int number_in(std::string_view text) {
  bool error = false;
  return text_to_int(text, error);
}

}  // namespace

std::vector<Parameter> to_parameter_row(const ParseValue& value) {
  std::vector<Parameter> row;
  append_parameters(row, value);
  return row;
}

// The row is a copy, but `error` is kept by reference and must outlive this object.
Parameters::Parameters(const ParseValue& value, const osif::MessageProcedure& error)
    : row_(to_parameter_row(value)), error_(error) {}

void Parameters::check_no(Kind expected) const {
  if (!is(expected))
    error_(osif::direct_unset,
           {"check_no:  wrong parameter sort: " + std::to_string(number_of(next_kind()))});
}

// If the error procedure returns, a parameter of the wrong kind is taken all the same, and an
// empty row gives the empty text without moving next_.
std::string Parameters::get(Kind kind) {
  check_no(kind);
  return empty() ? "" : row_[next_++].text;
}

bool Parameters::skip(Kind kind) {
  if (!is(kind)) return false;
  get(kind);
  return true;
}

int Parameters::get_number() { return number_in(get(Kind::number)); }
char Parameters::get_character() { return get(Kind::character)[0]; }

osif::FileNameParts Parameters::get_filename(std::string_view default_name) {
  return osif::expand_file_name(get(Kind::filename), default_name, error_);
}

std::vector<std::string> Parameters::get_names() {
  std::vector<std::string> names;
  while (is_name()) names.push_back(get_name());
  return names;
}

std::vector<std::string> Parameters::get_strings() {
  std::vector<std::string> strings;
  while (is_string()) strings.push_back(get_string());
  return strings;
}

Trim Parameters::get_trim(Trim limits) {
  const std::string text = get(Kind::trim);
  if (!char_in(bound_separator, text)) {
    error_(osif::direct_unset, {"get_trim:  illegal value"});
    return limits;
  }
  std::string_view rest = text;
  const auto next_bound = [&rest](int limit) {
    const std::string_view bound = split_word(rest, bound_separator);
    return bound == absent_bound ? limit : number_in(bound);
  };
  // Braces evaluate from left to right, which matters here: each call takes its bound off the
  // front of `rest`, so the low one must come first.
  const Trim trim = {next_bound(limits.low), next_bound(limits.high)};

  const auto refuse = [this](int bound, const std::string& comparison, int limit) {
    error_(osif::direct_error,
           {std::to_string(bound) + " can't be " + comparison + " than " + std::to_string(limit)});
  };
  // At most one complaint is made. With limits 1 and 10, bounds 8 and 3 pass the first two tests,
  // and the third says "3 can't be less than 8".
  if (trim.low < limits.low)
    refuse(trim.low, "less", limits.low);
  else if (trim.high > limits.high)
    refuse(trim.high, "more", limits.high);
  else if (trim.high < trim.low)
    refuse(trim.high, "less", trim.low);
  return trim;
}

ContextImports Parameters::get_context_imports(std::string default_context) {
  if (!empty() && !is_context_or_imports()) {
    // The kind is known not to match here, so this call is what reports the error.
    check_no(Kind::context_name);
    return {};
  }
  // The context must be taken before is_imports_name can see what follows it; the braces keep that
  // order.
  return {is_context_name() ? get_context_name() : std::move(default_context),
          is_imports_name() ? get_imports_name() : ""};
}

int Parameters::word_choice(std::initializer_list<std::string_view> words) {
  if (is_word()) {
    // The word is taken even if it is not among the choices. With choices "A" and "B", the word
    // "B" gives 2.
    const auto chosen = std::find(words.begin(), words.end(), get(Kind::word));
    if (chosen != words.end()) return 1 + static_cast<int>(chosen - words.begin());
  }
  std::string choices;
  for (const std::string_view word : words)
    choices.append(choices.empty() ? "" : " | ").append(word);
  error_(osif::direct_error, {choices + " expected"});
  return 0;
}

std::string Parameters::set_flag(bool& flag, std::string_view flag_name) {
  const bool given = is_on_off();
  // Kind::none matches only when nothing is left, so any other parameter here is a system error.
  if (!given) check_no(Kind::none);
  const bool wanted = given ? get(Kind::on_off) == "ON" : !flag;
  // The exchange gives the old value. A flag that is off and gets no parameter turns on and reads
  // ":= ON"; one that is on and is given ON reads " = ON".
  const bool changed = std::exchange(flag, wanted) != wanted;
  return std::string(flag_name) + (changed ? ":= " : " = ") + (flag ? "ON" : "OFF");
}

}  // namespace ostools
