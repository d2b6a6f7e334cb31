/*
 * Puts yes-or-no questions to the user, falling back on a default when nobody can answer, and
 * supplies the text helpers for comparing names.
 */
#include "tessary/console.h"

#include "ostools/basics/text.h"
#include "tessary/failure.h"

namespace kv {
namespace {

const char* prompt_ending(Default default_answer) {
  if (default_answer == Default::none) return " ? ";
  return default_answer == Default::yes ? " [y] ? " : " [n] ? ";
}

}  // namespace

bool Dialogue::query(const std::string& question, Default default_answer) const {
  while (query_allowed()) {
    const auto reply = toolkit.console.read_reply(question + prompt_ending(default_answer));
    // The end of the input always stops the asking. An empty reply stops it only if there is a
    // default; otherwise the question is put again.
    if (!reply || (reply->empty() && default_answer != Default::none)) break;
    const std::string answer = lower_case(*reply);
    if (answer.starts_with('y')) return true;
    if (answer.starts_with('n')) return false;
    say("Please answer yes or no");
  }
  if (default_answer == Default::none)
    fail_fatally("Query called non-interactively with no default.");
  return default_answer == Default::yes;
}

void Dialogue::confirm_go_ahead(const std::string& question) const {
  if (!query(question + ", is it OK to go ahead", Default::yes))
    fail("Repeat with required parameters");
}

std::string Dialogue::read_reply(std::string_view prompt) const {
  return toolkit.console.read_reply(prompt).value_or("");
}

std::string lower_case(std::string text) {
  bool quoted = false;
  for (char& c : text) {
    if (!quoted) c = ostools::to_lower(c);
    // The toggle follows the lowering, and quotes themselves have no case: AB"CD"EF becomes
    // ab"CD"ef. After an unclosed quote the rest stays as typed.
    quoted ^= c == '"';
  }
  return text;
}

bool prefix_match(std::string_view a, std::string_view b) {
  return !a.empty() && !b.empty() && (a.starts_with(b) || b.starts_with(a));
}

}  // namespace kv
