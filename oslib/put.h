// Formatted output: values and layout, put on a line channel and wrapped at its width.
//
//     put_items(channel, {"Module ", name, column_or_blank(30), count, " uses", newline});
//
// Items refer to their texts and rows, so they are made in the call that puts them. Numbers that
// follow each other are set off by a blank; nothing else is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "oslib/line_channel.h"

namespace oslib {

// Put in hexadecimal, with eight and with four digits.
struct Bits {
  std::uint32_t value;
};
struct ShortBits {
  std::uint16_t value;
};

// Any procedure of the channel, such as `newline` and `no_margin`.
using Layout = std::function<void(LineChannel&)>;

// A truth value is put as "T" or "F", and a real as in "-2.50000e-03".
using PutItem = std::variant<std::string_view, char, std::int64_t, std::size_t, bool, double, Bits,
                             ShortBits, Layout>;
using Items = std::initializer_list<PutItem>;

void put_item(LineChannel& channel, const PutItem& item);
void put_items(LineChannel& channel, Items items);

// Breaks lines at blanks, which are dropped there. Only a word longer than a line is split.
void put_text(LineChannel& channel, std::string_view text);
void put_line(LineChannel& channel, std::string_view text);

void put_int(LineChannel& channel, std::int64_t value, Columns width);
void put_hex(LineChannel& channel, std::uint32_t value, int digits);
void put_real(LineChannel& channel, double value, int width, int digits);

// The items as one line, however long.
std::string items_to_string(Items items);

// The items as a line narrower than `buffer`, in which the result lies. Of a text that has to be
// wrapped only the last line is kept.
std::string_view items_to_buffer(std::span<char> buffer, Items items);

// Values in fields, which they may overflow.
Layout int_in_width(std::int64_t value, Columns width);
Layout left_in_width(std::string_view text, Columns width);
Layout right_in_width(std::string_view text, Columns width);

// Moves past the next multiple of `stop`. Here and below, blanks that do not fit end the line.
Layout tab_stop(Columns stop);

// Both move past `column`. If the line is already further on, the first starts a new line and the
// second puts one blank.
Layout to_column(Columns column);
Layout column_or_blank(Columns column);

Layout blanks(Columns count);
Layout newlines(int count);

// The margin always leaves twenty columns for text.
Layout margin_item(Columns margin);
void no_margin(LineChannel& channel);

// The items that `item` yields for 1 to `count`.
Layout generated_items(std::function<PutItem(int)> item, int count);

// Each element of a row in turn.
template <typename Row>
Layout row_items(const Row& row) {
  return [&row](LineChannel& channel) {
    for (const auto& element : row) put_item(channel, element);
  };
}

// A count below one gives the empty text.
std::string char_repeat(char c, Columns count);
std::string string_repeat(std::string_view text, Columns count);

// Upper case, two digits for each byte of the type.
std::string hex_text(std::uint32_t value);
std::string hex_text(std::uint16_t value);
std::string hex_text(std::uint8_t value);

}  // namespace oslib
