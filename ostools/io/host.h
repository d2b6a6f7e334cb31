// What a program may ask about its host, and the "osinterface" group: messages for the services
// that only some hosts have. This one has none of them, so nothing here raises the group.
#pragma once

#include <functional>
#include <string_view>

#include "osif/messages.h"

namespace ostools {

constexpr std::string_view os_name = "UNIX";

std::string_view host_details();
void memory_statistics(const std::function<void(std::string_view line)>& output);

osif::MessageRef osinterface_msg(int number);
bool in_osinterface_group(const osif::MessageRef& message);

}  // namespace ostools
