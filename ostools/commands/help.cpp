#include "ostools/commands/help.h"

#include "osif/text.h"
#include "ostools/basics/hidden_words.h"

namespace ostools {
namespace {

using oslib::Columns;
using oslib::LineChannel;
using oslib::newline;

// The syntax of a group's member starts after this column, as does the second entry of a line.
constexpr Columns half_line = 40;

// In a compact list the syntax starts at the first of these that leaves two blanks after the name.
Columns compact_syntax_column(const std::string& name) {
  constexpr Columns stops[] = {18, 24, 30}, last_stop = 36;
  for (const Columns stop : stops)
    if (std::ssize(name) + 2 <= stop) return stop;
  return last_stop;
}

bool fits_second_half(const LineChannel& channel, const std::string& entry) {
  const Columns column = channel_position(channel);
  return 1 < column && column < half_line - 1 && std::ssize(entry) <= half_line;
}

void list_row(const Session& session, LineChannel& channel, const FullName& group,
              const CommandRow& row, bool compact) {
  for (const CommandItem& item : row) {
    const Command& command = item.command();
    if (!session.permissions.is_listed(command)) continue;
    std::string entry = display_name(join_group_name(group, command), item.group());
    if (!command.syntax.takes_nothing())
      entry = oslib::items_to_string(
          {entry, oslib::column_or_blank(compact ? compact_syntax_column(entry) : half_line),
           syntax_text(command.syntax, session.readers)});
    if (compact && fits_second_half(channel, entry))
      put_items(channel, {oslib::tab_stop(half_line), entry});
    else
      put_items(channel, {newline, entry});
  }
  if (!row.empty()) newline(channel);
}

// What follows a command's name: its syntax, unless it is a group, and its help.
void command_help(const Session& session, LineChannel& channel, const Command& command, bool dots) {
  if (!dots)
    put_items(channel, {"   ", command.syntax.takes_nothing()
                                   ? "- has no arguments"
                                   : syntax_text(command.syntax, session.readers)});
  newline(channel);
  if (const auto* text = std::get_if<std::string>(&command.help)) {
    if (!text->empty()) put_items(channel, {newline, *text, newline});
  } else if (const auto* lines = std::get_if<std::vector<std::string>>(&command.help)) {
    newline(channel);
    for (const std::string& line : *lines) put_line(channel, line);
  } else {
    std::get<HelpProcedure>(command.help)(session, command, channel);
    newline(channel);
  }
}

// The search of one of a level's two rows. It shows every item that the word names.
struct HelpSearch {
  bool find_help(std::string_view word, const FullName& group, const CommandRow& row) const {
    bool found = false;
    for (const CommandItem& item : row) {
      if (!session.permissions.is_visible(item.command())) continue;
      const FullName name = join_group_name(group, item.command());
      if (name_matches(word, item.command())) {
        show(name, item);
        found = true;
      } else if (const auto rest = group_prefix(word, item.command()); rest && item.group()) {
        found = find_help(*rest, name, item.group()->members) || found;
      }
    }
    return found;
  }

  void show(const FullName& name, const CommandItem& item) const {
    help_entry(session, channel, name, item.command(), item.group());
    if (item.group()) {
      put_items(channel, {"The ", scope, " commands available starting \"",
                          osif::lower_case(name.name), "\" are:", newline});
      help_list(session, channel, name, item.group()->members);
    } else if (item.compound() && detail) {
      put_items(channel,
                {"The following commands are available in ", item.compound()->title, ':', newline});
      help_list(session, channel, *item.compound());
    }
  }

  const Session& session;
  LineChannel& channel;
  std::string_view scope;
  bool detail;
};

}  // namespace

void help_command(const Session& session, LineChannel& channel, std::string_view name, bool detail,
                  const osif::MessageProcedure& error) {
  const CompoundCommand& level = session.level();
  if (name.empty()) {
    put_items(channel, {newline, "The commands available in ", level.title, " are:", newline});
    return help_list(session, channel, level);
  }
  const bool local = HelpSearch{session, channel, "local", detail}.find_help(name, {}, level.local);
  const bool global =
      HelpSearch{session, channel, "global", detail}.find_help(name, {}, level.global);
  if (!local && !global)
    error(osif::direct_error,
          {osif::in_quotes(osif::lower_case(name)) + " is not known in " + level.title});
}

FullName join_group_name(const FullName& group, const Command& member) {
  const std::string& shortest = group.abbreviation.empty() ? group.name : group.abbreviation;
  return {group.name + member.name, has_abbreviation(member) ? shortest + member.abbreviation : ""};
}

std::string display_name(const FullName& name, bool dots) {
  const char* const suffix = dots ? "..." : "";
  std::string text = name.name + suffix;
  if (!name.abbreviation.empty()) text += " (" + name.abbreviation + suffix + ")";
  return mask_private_words(osif::lower_case(text));
}

void help_entry(const Session& session, LineChannel& channel, const FullName& name,
                const Command& command, bool dots) {
  put_items(channel, {newline, display_name(name, dots)});
  command_help(session, channel, command, dots);
}

void help_list(const Session& session, LineChannel& channel, const FullName& group,
               const CommandRow& members) {
  list_row(session, channel, group, members, /*compact=*/false);
}

void help_list(const Session& session, LineChannel& channel, const CompoundCommand& level) {
  for (const CommandRow* row : {&level.local, &level.global})
    list_row(session, channel, {}, *row, /*compact=*/true);
}

}  // namespace ostools
