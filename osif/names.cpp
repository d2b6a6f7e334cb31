/*
 * Turns text with variables and missing parts into whole file names, and command lines into words.
 * A file name has its variables substituted first and is then split and merged with the default,
 * so directories and extensions that come out of a variable count as the name's own. Failures go
 * to the caller's error procedure, and if that returns, the result shows them.
 */
#include "osif/names.h"

#include <algorithm>
#include <optional>

#include "osif/files.h"
#include "osif/process.h"
#include "osif/text.h"

namespace osif {
namespace {

// A variable's name runs up to one of these, so "$A$B" is two variables, but "$A-B" is one called
// "A-B".
constexpr std::string_view variable_delimiters = "$.,:;`+*/=|<>(){}[] \"'\\";
constexpr std::string_view quotes = "\"'`";

// A name with an undefined variable is tried once more, completed from the default.
FileNameParts match_file_name(std::string_view name, std::string_view default_name, bool retry,
                              const MessageProcedure& error) {
  std::string expanded;
  switch (shell_expand(name, expanded, error)) {
    case Expansion::expanded:
    case Expansion::no_variables: return merge_file_names(expanded, default_name);
    case Expansion::undefined:
      // The second try passes false for `retry`, which ends the recursion after one step.
      if (retry)
        return match_file_name(merge_file_names(name, default_name).whole, default_name, false,
                               error);
      error(direct_error, {"No match to file name " + in_quotes(name) + " found"});
      break;
    // shell_expand does not report this outcome, unlike `too_long` below.
    case Expansion::several:
      error(direct_error, {"Multiple matches to file name " + in_quotes(name) + " found"});
      break;
    case Expansion::too_long: break;
  }
  return {};
}

}  // namespace

FileNameParts split_file_name(std::string_view name) {
  // Without a "/" or ":", npos + 1 wraps to 0 and the name starts at the front.
  const std::size_t start = name.find_last_of("/:") + 1;
  // The first dot counts: "d/a.tar.gz" gives "d/", "a" and ".tar.gz", while ".rc" is all
  // extension. With no dot, the minimum keeps substr within range.
  const std::size_t dot = std::min(name.find('.', start), name.size());
  return {std::string(name), std::string(name.substr(0, start)),
          std::string(name.substr(start, dot - start)), std::string(name.substr(dot))};
}

FileNameParts merge_file_names(std::string_view name, std::string_view default_name) {
  FileNameParts parts = split_file_name(name);
  const FileNameParts defaults = split_file_name(default_name);
  // A directory replaces the default's and is not joined to it: "b/x" with "/d/a.txt" gives
  // "b/x.txt". A final dot, as in "x.", is an extension and keeps the default's out.
  if (parts.directory.empty()) parts.directory = defaults.directory;
  if (parts.name.empty()) parts.name = defaults.name;
  if (parts.extension.empty()) parts.extension = defaults.extension;
  parts.whole = parts.directory + parts.name + parts.extension;
  return parts;
}

FileNameParts expand_file_name(std::string_view name, std::string_view default_name,
                               const MessageProcedure& error) {
  FileNameParts parts = match_file_name(name, default_name, true, error);
  if (parts.name.empty()) error(direct_error, {"Null file name " + in_quotes(parts.whole)});
  return parts;
}

std::vector<std::string> split_words(std::string_view first, std::string_view line) {
  std::vector<std::string> words{std::string(first)};
  bool in_word = false;
  std::optional<char> closing_quote;
  for (const char c : line) {
    if (c == ' ' && !closing_quote) {
      in_word = false;
      continue;
    }
    // A quote also begins a word, so a pair with nothing between gives an empty word, and a"b c"
    // gives the single word ab c. An unclosed quote runs to the end of the line.
    if (!in_word) words.emplace_back();
    in_word = true;
    if (c == closing_quote)
      closing_quote.reset();
    else if (!closing_quote && quotes.find(c) != quotes.npos)
      closing_quote = c;
    else
      words.back() += c;
  }
  return words;
}

Expansion expand_env_vars(std::string_view text, std::string& result, bool undefined_allowed) {
  // Text without "$" skips the length limit and the test for blanks.
  if (text.find('$') == text.npos) {
    result = text;
    return Expansion::no_variables;
  }
  std::string expanded;
  while (!text.empty()) {
    const bool is_variable = text.front() == '$';
    // Each piece has at least one character, so the loop ends. With A set to "b", "$A/x" is taken
    // as "$A" and "/x" and gives "b/x".
    const std::string_view piece =
        text.substr(0, is_variable ? text.find_first_of(variable_delimiters, 1) : text.find('$'));
    if (is_variable) {
      const std::string value = get_env(std::string(piece.substr(1)));
      if (value.empty() && !undefined_allowed) return Expansion::undefined;
      // The value is not scanned again, so a "$" in it stays.
      expanded += value;
    } else {
      expanded += piece;
    }
    if (expanded.size() > max_expansion_length) return Expansion::too_long;
    text.remove_prefix(piece.size());
  }
  result = std::move(expanded);
  // The file is looked up only if there is a blank. Its absence is an expected answer here, hence
  // ignore_msg.
  const bool several = result.find(' ') != result.npos && !get_file_details(result, ignore_msg);
  return several ? Expansion::several : Expansion::expanded;
}

Expansion shell_expand(std::string_view text, std::string& result, const MessageProcedure& error) {
  std::string expanded;
  const Expansion outcome = expand_env_vars(text, expanded, false);
  if (outcome == Expansion::undefined)
    error(direct_error, {"shell expand - no match for string " + in_quotes(text)});
  if (outcome == Expansion::too_long) error(direct_error, {"shell expand buffer too small"});
  // Assigned after the reports, so `result` keeps its old text if `error` throws.
  result = std::move(expanded);
  return outcome;
}

}  // namespace osif
