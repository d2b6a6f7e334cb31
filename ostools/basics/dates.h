// Dates and times as text. A time is a count of seconds since 1970, and is shown in UTC.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ostools/basics/test_mode.h"

namespace ostools {

std::int64_t seconds_now(const TestMode& test_mode);
std::int64_t days_of(std::int64_t time);

// "09:23:50", " 3 Feb 2000", and the two together. A date before 1970 is a system error.
std::string time_str(std::int64_t time);
std::string date_str(std::int64_t time);
std::string date_time_str(std::int64_t time);

// The time of day and the processor seconds used: "14:05:33  12.34  ".
std::string time_stamp(const TestMode& test_mode);

struct DateTime {
  int day, month, year;
  int hours, minutes, seconds;
};

// Both read "23 Feb 2000 09:23:50". The second counts from the start of 1983, and refuses anything
// earlier.
std::optional<DateTime> parse_date_time(std::string_view text);
std::optional<std::int64_t> date_time_to_eut(std::string_view text);

}  // namespace ostools
