#include "ostools/commands/command.h"

#include <algorithm>
#include <utility>

#include "osif/text.h"

namespace ostools {
namespace {

CommandRow sorted(CommandRow row) {
  std::stable_sort(row.begin(), row.end(), [](const CommandItem& a, const CommandItem& b) {
    return a.command().name < b.command().name;
  });
  return row;
}

bool are_like_groups(const CommandItem& a, const CommandItem& b) {
  const Command &x = a.command(), &y = b.command();
  return a.group() && b.group() && x.name == y.name && x.abbreviation == y.abbreviation &&
         x.access == y.access;
}

}  // namespace

CommandItem::CommandItem(std::string name, std::string abbreviation, AccessLevel access,
                         Syntax syntax, Action action, Help help, CommandResult result)
    : CommandItem(Command{std::move(name), std::move(abbreviation), access, std::move(syntax),
                          std::move(action), std::move(help), result}) {}

CommandItem::CommandItem(Command command)
    : command_(std::make_shared<Command>(std::move(command))) {}

CommandItem::CommandItem(GroupCommand group) {
  const auto whole = std::make_shared<GroupCommand>(std::move(group));
  command_ = {whole, &whole->head};
  group_ = whole.get();
}

CommandItem::CommandItem(CompoundCommand compound) {
  const auto whole = std::make_shared<CompoundCommand>(std::move(compound));
  command_ = {whole, &whole->head};
  compound_ = whole.get();
}

GroupCommand make_group(std::string name, std::string abbreviation, AccessLevel access,
                        CommandRow members) {
  return {{std::move(name), std::move(abbreviation), access}, sorted(std::move(members))};
}

CompoundCommand make_compound(Command head, std::string title, std::string prompt, CommandRow local,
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
  for (const CommandItem& item : b) {
    const auto like = std::find_if(a.begin(), a.end(), [&item](const CommandItem& candidate) {
      return are_like_groups(candidate, item);
    });
    if (like == a.end())
      appended.push_back(item);
    else
      *like =
          GroupCommand{like->command(),
                       sorted(merge_command_lists(like->group()->members, item.group()->members))};
  }
  a.insert(a.end(), appended.begin(), appended.end());
  return a;
}

CommandRow add_command(CommandRow row, CommandItem item) {
  return merge_command_lists(std::move(row), {std::move(item)});
}

CommandRow& merge_into(CommandRow& row, const CommandRow& more) {
  return row = merge_command_lists(row, more);
}

CommandRow& add_command_into(CommandRow& row, CommandItem item) {
  return merge_into(row, {std::move(item)});
}

Command make_withdrawn_command(std::string name, std::string abbreviation,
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
