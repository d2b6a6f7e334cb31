/*
 * Renews the quoted texts in the sources of version modules and puts those modules on the compile
 * list. Rewriter works line by line on the whole text in memory, and update_version_module writes
 * the result back and sets the attributes. update_versions_used searches the modules a program
 * depends on for one to update, and supplies a prompt that reads from the console.
 */
#include "tessary/engine/versions.h"

#include <algorithm>
#include <sstream>

#include "osif/names.h"
#include "osif/replace.h"
#include "osif/text.h"
#include "ostools/basics/dates.h"
#include "ostools/basics/text.h"
#include "tessary/engine/sources.h"
#include "tessary/failure.h"

namespace kv {
namespace {

enum class Field { version_string, created, date, number };

struct Keyword {
  std::string_view word;
  Field field;
};

// The first of these that a line holds decides.
constexpr Keyword keywords[] = {
    {"_string", Field::version_string}, {"_msg", Field::version_string},
    {"_created", Field::created},       {"_date", Field::date},
    {"_number", Field::number},
};

// A reply that opens with a quote loses its quotes, but for one of each doubled pair.
std::string unquote_answer(const std::string& reply) {
  // Example: the reply "a""b" becomes a"b. The flag flips at each quote after the first character,
  // so the first quote of a pair is dropped and the second kept.
  if (!reply.starts_with('"')) return reply;
  std::string text;
  bool keep_quote = true;
  for (const char c : reply.substr(1))
    if (c != '"' || (keep_quote = !keep_quote)) text += c;
  return text;
}

// Uses the value of the first "lib" symbol as it stands, without expanding names quoted in it. No
// such symbol, or an empty value, gives an empty text.
std::string lib_directory(const SymbolTable& symbols) {
  const std::vector<const SymbolRecord*> libraries = symbols.group("lib");
  const std::string first = libraries.empty() ? "" : libraries.front()->value;
  if (first.empty() || first.ends_with('/')) return first;
  return osif::expand_file_name(first, "", fail_on_error).directory;
}

// An empty text counts as zero and gives 1, and 41 gives 42. Anything but digits gives no value,
// which leaves the line unchanged.
std::optional<std::string> next_number(std::string_view digits) {
  std::int32_t number = 0;
  if (!std::all_of(digits.begin(), digits.end(), ostools::is_digit) ||
      (!digits.empty() && !osif::string_to_int(number, digits)))
    return std::nullopt;
  // Adding in 64 bits keeps the largest 32-bit number from overflowing: 2147483647 gives
  // 2147483648.
  return std::to_string(std::int64_t{number} + 1);
}

class Rewriter {
 public:
  Rewriter(const Project& project, const VersionPrompt& prompt)
      : project_(project), prompt_(prompt) {}

  // Empty lines are dropped.
  std::string rewrite(const std::string& source) const {
    std::istringstream lines(source);
    std::string text;
    bool in_head = true;
    for (std::string line; std::getline(lines, line);) {
      // Once KEEP has been seen the flag stays false, so that line and those after it are copied
      // without renewal.
      in_head &= line.find("KEEP") == line.npos;
      if (in_head) renew(line);
      if (!line.empty()) text += line + '\n';
    }
    return text;
  }

 private:
  void renew(std::string& line) const {
    for (const Keyword& keyword : keywords)
      if (const std::size_t at = line.find(keyword.word); at != line.npos)
        return replace_value(line, at, keyword);
  }

  // The value runs from the first quote after the word to the last quote of the line.
  void replace_value(std::string& line, std::size_t word_at, const Keyword& keyword) const {
    const std::size_t opening = line.find('"', word_at);
    const std::size_t closing = line.rfind('"');
    // Without two quotes, the second of them after the word, there is no value to replace.
    if (opening == line.npos || opening == closing) return;
    const std::size_t start = opening + 1;
    // The old value ends at the next quote, although the replacement reaches to the last one.
    // Example: after _number, the text "7" "8" is read as 7 and becomes "8".
    const auto value = new_value(keyword.field, line.substr(start, line.find('"', start) - start));
    if (!value) return;
    line.replace(start, closing - start, *value);
    project_.console.say("New ", keyword.word.substr(1), " = ", *value);
  }

  std::optional<std::string> new_value(Field field, std::string_view old_value) const {
    switch (field) {
      // The prompt is called for each line of this kind, so a source with both a _string and a
      // _msg line asks twice.
      case Field::version_string: return unquote_answer(prompt_("Give version string:- "));
      case Field::created: return lib_directory(project_.symbols) + " - " + date_text();
      case Field::date: return date_text();
      case Field::number: return next_number(old_value);
    }
    return std::nullopt;
  }

  std::string date_text() const {
    constexpr std::size_t length = 20;
    return ostools::date_time_str(seconds_now(project_.console.toolkit.test_mode))
        .substr(0, length);
  }

  // Both members are references, so a Rewriter must not outlive the prompt it was given.
  const Project& project_;
  const VersionPrompt& prompt_;
};

}  // namespace

// The question comes last, so the user is asked only about a version module that is not already
// waiting for its compilation.
bool update_version_module(Project& project, ModuleRecord& module, const VersionPrompt& prompt) {
  if (!module.attributes.has(Attribute::version) ||
      project.attribute_true(module, Attribute::version) ||
      !project.console.query("Do you wish to update version module " + module.name, Default::yes))
    return false;
  const std::optional<std::string> path = find_source(project.symbols, module);
  if (!path) fail(report_not_found("Source for version module", module.name));

  // The new text is complete before the file is touched, so the prompts are answered while the old
  // source is still in place.
  const std::string text =
      Rewriter(project, prompt).rewrite(osif::read_text_file(*path, fail_on_error).value());
  project.save_file(*path);
  // With diagnose on, the file keeps its old text, but the attributes below are still set.
  if (!project.diagnose) osif::replace_file(*path, text, fail_on_error, {.durable = true});
  module.attributes.set(Attribute::version, status::on);
  // Set directly and not through a Marker, so this does not itself mark the programs that use the
  // module for linking.
  module.attributes.set(Attribute::compile, status::on);
  return true;
}

void update_versions_used(Project& project, const ModuleRecord& program) {
  const auto read_version_string = [&](std::string_view prompt) {
    // Checked only when a line needs a version string. A source with just dates and numbers does
    // not get here.
    if (!project.console.query_allowed())
      fail("Idirect version update can only be done interactively.");
    return project.console.read_reply(prompt);
  };
  // Keeps a module that is used along several paths from being searched more than once.
  PerModule<bool> seen(project.modules);
  walk_links(program.uses, &ModuleRecord::uses, [&](const ModuleLink& use) {
    if (!use.module->attributes.has(Attribute::version)) return descend_once(seen[*use.module]);
    update_version_module(project, *use.module, read_version_string);
    // The search ends at the first module with a Version attribute, even if it was already waiting
    // or the user declined.
    return Walk::stop;
  });
}

}  // namespace kv
