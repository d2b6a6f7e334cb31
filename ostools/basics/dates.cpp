#include "ostools/basics/dates.h"

#include <algorithm>
#include <array>
#include <ctime>

#include "osif/process.h"
#include "osif/text.h"
#include "ostools/basics/text.h"

namespace ostools {
namespace {

constexpr std::array<std::string_view, 12> month_names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::int64_t seconds_per_day = 24 * 60 * 60;
constexpr int hundredths_per_second = 100;
constexpr int tm_base_year = 1900;
constexpr DateTime eut_epoch = {.day = 1, .month = 1, .year = 1983};
constexpr DateTime largest = {.day = 31, .month = 12, .hours = 23, .minutes = 59, .seconds = 59};

std::string two_digits(std::int64_t value) {
  std::string digits = std::to_string(value);
  return digits.size() == 1 ? '0' + digits : digits;
}

std::tm calendar_time(std::time_t time) {
  std::tm fields{};
  gmtime_r(&time, &fields);
  return fields;
}

std::int64_t seconds_of(const DateTime& moment) {
  std::tm fields = {.tm_sec = moment.seconds,
                    .tm_min = moment.minutes,
                    .tm_hour = moment.hours,
                    .tm_mday = moment.day,
                    .tm_mon = moment.month - 1,
                    .tm_year = moment.year - tm_base_year};
  return timegm(&fields);
}

// Beyond the last month if the name is that of none.
int month_number(std::string_view name) {
  return 1 + (std::find(month_names.begin(), month_names.end(), name) - month_names.begin());
}

}  // namespace

std::int64_t seconds_now(const TestMode& test_mode) {
  return test_mode.test_time(osif::time_now());
}

std::int64_t days_of(std::int64_t time) { return time / seconds_per_day; }

std::string time_str(std::int64_t time) {
  const std::tm fields = calendar_time(time);
  return two_digits(fields.tm_hour) + ':' + two_digits(fields.tm_min) + ':' +
         two_digits(fields.tm_sec);
}

std::string date_str(std::int64_t time) {
  if (time < 0) raise_text("date_str:  Illegal time");
  const std::tm fields = calendar_time(time);
  return osif::int_text_width(fields.tm_mday, 2) + ' ' + std::string(month_names[fields.tm_mon]) +
         ' ' + std::to_string(std::int64_t{fields.tm_year} + tm_base_year);
}

std::string date_time_str(std::int64_t time) { return date_str(time) + "  " + time_str(time); }

std::string time_stamp(const TestMode& test_mode) {
  const std::int64_t used = test_mode.test_time(osif::cpu_time());
  return time_str(seconds_now(test_mode)) + "  " + std::to_string(used / hundredths_per_second) +
         '.' + two_digits(used % hundredths_per_second) + "  ";
}

std::optional<DateTime> parse_date_time(std::string_view text) {
  bool error = false;
  const auto number_before = [&](char separator) {
    return text_to_int(split_word(text, separator), error);
  };
  const DateTime moment = {.day = number_before(' '),
                           .month = month_number(split_word(text, ' ')),
                           .year = number_before(' '),
                           .hours = number_before(':'),
                           .minutes = number_before(':'),
                           .seconds = number_before(' ')};
  if (error || moment.day < 1 || moment.day > largest.day || moment.month > largest.month ||
      moment.hours > largest.hours || moment.minutes > largest.minutes ||
      moment.seconds > largest.seconds)
    return std::nullopt;
  return moment;
}

std::optional<std::int64_t> date_time_to_eut(std::string_view text) {
  const std::optional<DateTime> moment = parse_date_time(text);
  if (!moment || moment->year < eut_epoch.year) return std::nullopt;
  return seconds_of(*moment) - seconds_of(eut_epoch);
}

}  // namespace ostools
