// The command language in full: every reader, and every command whatever its access. A user
// interrupt stops either listing.
#pragma once

#include <string_view>

#include "ostools/commands/session.h"

namespace ostools {

// The empty name lists them all.
void list_readers(const Session& session, oslib::LineChannel& channel, std::string_view name,
                  bool with_help, const osif::MessageProcedure& error);

struct ListingStyle {
  bool skip_repeats;  // Otherwise a command that is met again is listed with a mark.
  bool with_help;
};

// Everything that can be reached from the current level.
void list_all_commands(const Session& session, oslib::LineChannel& channel, ListingStyle style,
                       const osif::MessageProcedure& error);

}  // namespace ostools
