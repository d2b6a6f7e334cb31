// The command language in full: every reader, and every command whatever its access. A user
// interrupt stops either listing.
#pragma once

#include <string_view>

#include "ostools/commands/session.h"

namespace ostools {

// The empty name lists them all.
void list_readers(const SESSION& session, oslib::LINECHANNEL& channel, std::string_view name,
                  bool with_help, const osif::MSGPROC& error);

struct ListingStyle {
  bool skip_repeats;  // Otherwise a command that is met again is listed with a mark.
  bool with_help;
};

// Everything that can be reached from the current level.
void list_all_commands(const SESSION& session, oslib::LINECHANNEL& channel, ListingStyle style,
                       const osif::MSGPROC& error);

}  // namespace ostools
