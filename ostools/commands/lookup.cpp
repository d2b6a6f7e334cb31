#include "ostools/commands/lookup.h"

namespace ostools {
namespace {

bool has(const Command& command, unsigned bit) {
  return (static_cast<unsigned>(command.access) & bit) != 0;
}

}  // namespace

bool Permissions::is_usable(const Command& command) const {
  return has(command, access_bit::usable) &&
         (private_mode || has(command, access_bit::not_private));
}

bool Permissions::is_visible(const Command& command) const {
  return is_usable(command) && (show_secret || has(command, access_bit::not_secret));
}

bool Permissions::is_listed(const Command& command) const {
  return is_visible(command) && (show_hidden || has(command, access_bit::not_hidden));
}

bool name_matches(std::string_view word, const Command& command) {
  return word == command.name || (has_abbreviation(command) && word == command.abbreviation);
}

std::optional<std::string_view> group_prefix(std::string_view word, const Command& head) {
  for (const std::string* prefix : {&head.name, &head.abbreviation})
    if (!prefix->empty() && prefix->size() < word.size() && word.starts_with(*prefix))
      return word.substr(prefix->size());
  return std::nullopt;
}

const CommandItem* find_command(const Permissions& permissions, std::string_view word,
                                const CommandRow& row) {
  for (const CommandItem& item : row) {
    if (!permissions.is_usable(item.command())) continue;
    if (!item.group()) {
      if (name_matches(word, item.command())) return &item;
    } else if (const auto rest = group_prefix(word, item.command())) {
      if (const CommandItem* member = find_command(permissions, *rest, item.group()->members))
        return member;
    }
  }
  return nullptr;
}

}  // namespace ostools
