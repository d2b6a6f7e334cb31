// The words of the hidden commands, and the mask that keeps the keys to private mode out of sight.
//
// A key is typed straight after the names of two nested groups, so whatever follows those names in
// a word is a key or an attempt at one. Nothing that repeats input or names commands may show it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostools {

std::string outer_group_name();
std::string inner_group_name();
std::string private_off_name();
std::string listing_command_name();

// The lasting key: KV_PRIVATE_WORD in upper case, or a default.
std::string private_word();

// The key of the day on which `time` falls: eight letters.
std::string make_clock_name(std::int64_t time);

std::string mask_private_words(std::string_view text);

}  // namespace ostools
