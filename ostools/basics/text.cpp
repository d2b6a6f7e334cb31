#include "ostools/basics/text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

#include "osif/messages.h"
#include "ostools/basics/integers.h"

namespace ostools {
namespace {

void drop_leading(char c, std::string_view& text) {
  text.remove_prefix(std::min(text.find_first_not_of(c), text.size()));
}

std::string padding(const std::string& side, std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(width - text.size(), ' ');
  raise_text(side + " justify: " + std::to_string(text.size()));
  return {};
}

}  // namespace

void to_upper(std::span<char> text) {
  for (char& c : text) c = to_upper(c);
}

void to_lower(std::span<char> text) {
  for (char& c : text) c = to_lower(c);
}

void clear_row(std::span<char> row) { std::fill(row.begin(), row.end(), ' '); }
void clear_row(std::span<int> row) { std::fill(row.begin(), row.end(), 0); }

int text_to_int(std::string_view text, bool& error) {
  drop_leading(' ', text);
  if (text.empty()) {
    error = true;
    return 0;
  }
  const bool negative = text.front() == '-';
  if (negative || text.front() == '+') text.remove_prefix(1);

  std::uint32_t magnitude = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, magnitude);
  const std::int64_t value = negative ? -std::int64_t{magnitude} : magnitude;
  const bool overflow = failure == std::errc::result_out_of_range || !fits_int(value);
  if (overflow || stop != end) error = true;
  if (overflow) return negative ? min_int : max_int;
  return static_cast<int>(value);
}

std::string left_justify(std::string_view text, std::size_t width) {
  return std::string(text) + padding("left", text, width);
}

std::string right_justify(std::string_view text, std::size_t width) {
  return padding("right", text, width).append(text);
}

std::string_view split_word(std::string_view& text, char separator) {
  const std::string_view word = text.substr(0, text.find(separator));
  text.remove_prefix(word.size());
  drop_leading(separator, text);
  return word;
}

void raise_text(std::string text) { osif::os_msgproc(osif::direct_unset, {std::move(text)}); }

void fatal_command_error(std::string text) {
  osif::os_msgproc(osif::direct_fatal, {std::move(text)});
}

}  // namespace ostools
