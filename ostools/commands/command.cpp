#include "ostools/commands/command.h"

#include <algorithm>
#include <utility>

#include "osif/text.h"

namespace ostools {
namespace {

CommandRow sorted(CommandRow row) {
  std::stable_sort(row.begin(), row.end(), [](const COMMANDITEM& a, const COMMANDITEM& b) {
    return a.command().name < b.command().name;
  });
  return row;
}

bool are_like_groups(const COMMANDITEM& a, const COMMANDITEM& b) {
  const COMMAND &x = a.command(), &y = b.command();
  return a.group() && b.group() && x.name == y.name && x.abbreviation == y.abbreviation &&
         x.access == y.access;
}

}  // namespace

COMMANDITEM::COMMANDITEM(std::string name, std::string abbreviation, ACCESSLEVEL access,
                         SYNTAX syntax, Action action, Help help, COMMANDRESULT result)
    : COMMANDITEM(COMMAND{std::move(name), std::move(abbreviation), access, std::move(syntax),
                          std::move(action), std::move(help), result}) {}

COMMANDITEM::COMMANDITEM(COMMAND command)
    : command_(std::make_shared<COMMAND>(std::move(command))) {}

COMMANDITEM::COMMANDITEM(GROUPCOMMAND group) {
  const auto whole = std::make_shared<GROUPCOMMAND>(std::move(group));
  command_ = {whole, &whole->head};
  group_ = whole.get();
}

COMMANDITEM::COMMANDITEM(COMPOUNDCOMMAND compound) {
  const auto whole = std::make_shared<COMPOUNDCOMMAND>(std::move(compound));
  command_ = {whole, &whole->head};
  compound_ = whole.get();
}

GROUPCOMMAND make_group(std::string name, std::string abbreviation, ACCESSLEVEL access,
                        CommandRow members) {
  return {{std::move(name), std::move(abbreviation), access}, sorted(std::move(members))};
}

COMPOUNDCOMMAND make_compound(COMMAND head, std::string title, std::string prompt, CommandRow local,
                              CommandRow global, Action postlude) {
  return {std::move(head),
          std::move(title),
          std::move(prompt),
          sorted(std::move(local)),
          sorted(std::move(global)),
          {.name = "POSTLUDE", .action = std::move(postlude), .result = result_leave}};
}

CommandRow merge_command_lists(CommandRow a, const CommandRow& b) {
  CommandRow appended;
  for (const COMMANDITEM& item : b) {
    const auto like = std::find_if(a.begin(), a.end(), [&item](const COMMANDITEM& candidate) {
      return are_like_groups(candidate, item);
    });
    if (like == a.end())
      appended.push_back(item);
    else
      *like =
          GROUPCOMMAND{like->command(),
                       sorted(merge_command_lists(like->group()->members, item.group()->members))};
  }
  a.insert(a.end(), appended.begin(), appended.end());
  return a;
}

CommandRow add_command(CommandRow row, COMMANDITEM item) {
  return merge_command_lists(std::move(row), {std::move(item)});
}

CommandRow& merge_into(CommandRow& row, const CommandRow& more) {
  return row = merge_command_lists(row, more);
}

CommandRow& add_command_into(CommandRow& row, COMMANDITEM item) {
  return merge_into(row, {std::move(item)});
}

COMMAND make_withdrawn_command(std::string name, std::string abbreviation,
                               std::string_view replacement) {
  std::string text = "Withdrawn";
  if (!replacement.empty()) text += " - use  " + osif::in_quotes(replacement);
  return {.name = std::move(name),
          .abbreviation = std::move(abbreviation),
          .access = hidden_access,
          .syntax = make_optional(Kind::text),
          .action = [text](Call& call) { call.fail(text); },
          .help = text};
}

}  // namespace ostools
