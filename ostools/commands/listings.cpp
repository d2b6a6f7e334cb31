#include "ostools/commands/listings.h"

#include <string>
#include <unordered_set>

#include "ostools/commands/help.h"

namespace ostools {
namespace {

using oslib::LineChannel;
using oslib::newline;
using oslib::newlines;

void list_reader(const Session& session, LineChannel& channel, const ReaderDefinition& reader,
                 bool with_help, const osif::MessageProcedure& error) {
  constexpr oslib::Columns number_width = 4, grammar_tab = 6;
  session.toolkit.interrupts.check_user_interrupt(error);
  put_items(channel, {oslib::right_in_width(std::to_string(number_of(reader.number)), number_width),
                      "   ", reader.name});
  if (const Syntax* syntax = std::get_if<Syntax>(&reader.reader))
    put_items(channel,
              {oslib::tab_stop(grammar_tab), " ::= ", syntax_text(*syntax, session.readers)});
  newline(channel);
  if (!with_help) return;
  newline(channel);
  if (!reader.help.empty()) put_items(channel, {reader.help, newlines(2)});
}

std::string_view access_name(AccessLevel access) {
  switch (access) {
    case private_access: return "  PRIVATE";
    case hidden_access: return "  HIDDEN";
    case secret_access: return "  SECRET";
    case hidden_private_access: return "  HIDDEN + PRIVATE";
    case secret_private_access: return "  SECRET + PRIVATE";
    case no_access: return "  NO access";
    case public_access: return "";
  }
  return "";  // Bits that make no level.
}

// Unlike in HELP, a group without an abbreviation adds nothing to its member's.
FullName listing_name(const FullName& group, const Command& member) {
  return {group.name + member.name,
          has_abbreviation(member) ? group.abbreviation + member.abbreviation : ""};
}

// Depth shows as a row of dashes.
struct CommandListing {
  void list_compound(const std::string& dashes, const FullName& group,
                     const CompoundCommand& compound) {
    list_command(dashes + "COMPOUND   ", group, compound.head, /*dots=*/false);
    if (style.with_help) help_list(session, channel, compound);
    put_items(channel, {newline, dashes, "SUB-COMMANDS  in ", compound.title, newlines(2)});
    list_items(deeper(dashes), {}, compound.local);
    list_items(deeper(dashes), {}, compound.global);
    newline(channel);
  }

  void list_group(const std::string& dashes, const FullName& outer, const GroupCommand& group) {
    const FullName name = listing_name(outer, group.head);
    list_command(dashes + "GROUP    ", outer, group.head, /*dots=*/true);
    if (style.with_help) help_list(session, channel, name, group.members);
    list_items(deeper(dashes), name, group.members);
  }

  void list_items(const std::string& dashes, const FullName& group, const CommandRow& row) {
    for (const CommandItem& item : row) {
      if (item.group())
        list_group(dashes, group, *item.group());
      else if (item.compound())
        list_compound(deeper(dashes), group, *item.compound());
      else
        list_command(dashes + "SIMPLE   ", group, item.command(), /*dots=*/false);
    }
  }

  void list_command(const std::string& kind, const FullName& group, const Command& command,
                    bool dots) {
    session.toolkit.interrupts.check_user_interrupt(error);
    const bool repeat = !listed.insert(&command).second;
    if (repeat && style.skip_repeats) return;
    const FullName name = listing_name(group, command);
    put_items(channel, {kind, display_name(name, dots), access_name(command.access),
                        repeat ? "  ***" : "", newline});
    if (!repeat && style.with_help) help_entry(session, channel, name, command, dots);
  }

  static std::string deeper(const std::string& dashes) { return dashes + "--"; }

  const Session& session;
  LineChannel& channel;
  ListingStyle style;
  const osif::MessageProcedure& error;
  std::unordered_set<const Command*> listed;
};

}  // namespace

void list_readers(const Session& session, LineChannel& channel, std::string_view name,
                  bool with_help, const osif::MessageProcedure& error) {
  if (name.empty()) {
    put_items(channel, {"Readers avaliable:", newlines(2)});
    for (const ReaderDefinition& reader : session.readers.all())
      list_reader(session, channel, reader, with_help, error);
    return newline(channel);
  }
  for (const ReaderDefinition& reader : session.readers.all())
    if (reader.name == name) return list_reader(session, channel, reader, with_help, error);
  put_items(channel, {'"', name, "\" is not known", newline});
}

void list_all_commands(const Session& session, LineChannel& channel, ListingStyle style,
                       const osif::MessageProcedure& error) {
  CommandListing{session, channel, style, error}.list_compound("", {}, session.level());
}

}  // namespace ostools
