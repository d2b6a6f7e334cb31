// Which commands can be reached, and which of them a word names. Words match exactly.
#pragma once

#include <optional>
#include <string_view>

#include "ostools/commands/command.h"

namespace ostools {

struct Permissions {
  bool private_mode = false;
  bool show_hidden = false;
  bool show_secret = false;

  // May be obeyed, may be asked about, and appears in HELP's lists. Each implies the one before.
  bool is_usable(const Command& command) const;
  bool is_visible(const Command& command) const;
  bool is_listed(const Command& command) const;
};

bool name_matches(std::string_view word, const Command& command);

// What follows the group's name in the word or, failing that, its abbreviation. Never empty.
std::optional<std::string_view> group_prefix(std::string_view word, const Command& head);

// The first usable command or compound that the word names, in the row or its groups; or null.
const CommandItem* find_command(const Permissions& permissions, std::string_view word,
                                const CommandRow& row);

}  // namespace ostools
