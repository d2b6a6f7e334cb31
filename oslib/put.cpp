#include "oslib/put.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "osif/text.h"
#include "oslib/number_text.h"

namespace oslib {
namespace {

constexpr int real_width = -12;
constexpr int real_digits = 5;
constexpr Columns min_text_width = 20;
constexpr Columns max_margin = 512;
constexpr Columns endless_width = std::numeric_limits<Columns>::max() / 2;

template <typename Word>
constexpr int hex_digits = 2 * sizeof(Word);

std::string upper_hex(std::uint32_t value, int digits) {
  return osif::upper_case(osif::hex_text(value, digits));
}

void put_unwrapped(LineChannel& channel, std::string_view text) {
  if (text.empty()) return;
  channel.column += std::ssize(text);
  if (channel.buffered)
    channel.buffer += text;
  else
    channel.output(text);
}

// Puts the part of an overlong text that belongs on this line, and gives the rest.
std::string_view put_until_break(LineChannel& channel, std::string_view text, bool line_is_empty) {
  const std::string_view fitting = text.substr(0, std::max<Columns>(room_left(channel), 0));
  const std::size_t blank = fitting.rfind(' ');
  if (blank != fitting.npos) {
    put_unwrapped(channel, osif::strip_trailing(' ', fitting.substr(0, blank)));
    return text.substr(std::min(text.find_first_not_of(' ', blank), text.size() - 1));
  }
  if (!line_is_empty) return text;
  put_unwrapped(channel, fitting);
  return text.substr(fitting.size());
}

void put_number(LineChannel& channel, const std::string& text) {
  put_text(channel, channel.after_number && !text.starts_with(' ') ? ' ' + text : text);
  channel.after_number = true;
}

void put_blanks(LineChannel& channel, Columns count) {
  if (count <= 0) return;
  if (channel.column + count > channel.width)
    newline(channel);
  else
    put_text(channel, char_repeat(' ', count));
}

void put_tab(LineChannel& channel, Columns stop) {
  if (stop > 1)
    put_blanks(channel, stop - (channel.column - 1) % stop);
  else if (room_left(channel) <= 0)
    newline(channel);
}

struct ItemWriter {
  void operator()(std::string_view text) const { put_text(channel, text); }
  void operator()(char c) const { put_text(channel, {&c, 1}); }
  void operator()(std::int64_t value) const { put_int(channel, value, 0); }
  void operator()(std::size_t count) const { put_number(channel, std::to_string(count)); }
  void operator()(bool truth) const { put_text(channel, truth ? "T" : "F"); }
  void operator()(double value) const { put_real(channel, value, real_width, real_digits); }
  void operator()(Bits bits) const { put_number(channel, hex_text(bits.value)); }
  void operator()(ShortBits bits) const { put_number(channel, hex_text(bits.value)); }
  void operator()(const Layout& layout) const { layout(channel); }

  LineChannel& channel;
};

}  // namespace

void put_item(LineChannel& channel, const PutItem& item) { std::visit(ItemWriter{channel}, item); }

void put_items(LineChannel& channel, Items items) {
  for (const PutItem& item : items) put_item(channel, item);
}

void put_text(LineChannel& channel, std::string_view text) {
  while (!text.empty()) {
    channel.after_number = false;

    // The channel may have been narrowed since its margin was set.
    const Columns first_column = std::min(channel.margin + 1, channel.width);
    put_unwrapped(channel, char_repeat(' ', first_column - channel.column));

    if (room_left(channel) >= std::ssize(text)) return put_unwrapped(channel, text);
    text = put_until_break(channel, text, channel.column == first_column);
    newline(channel);
  }
}

void put_line(LineChannel& channel, std::string_view text) {
  put_text(channel, text);
  newline(channel);
}

void put_int(LineChannel& channel, std::int64_t value, Columns width) {
  const std::string digits = std::to_string(value);
  put_number(channel, char_repeat(' ', width - std::ssize(digits)) + digits);
}

void put_hex(LineChannel& channel, std::uint32_t value, int digits) {
  put_number(channel, upper_hex(value, digits));
}

void put_real(LineChannel& channel, double value, int width, int digits) {
  put_number(channel, float_text(value, width, digits));
}

std::string items_to_string(Items items) {
  std::string text;
  LineChannel channel = make_channel(endless_width, Buffering::unbuffered,
                                     [&text](std::string_view piece) { text += piece; });
  put_items(channel, items);
  return text;
}

std::string_view items_to_buffer(std::span<char> buffer, Items items) {
  LineChannel channel =
      make_channel(std::ssize(buffer) - 1, Buffering::buffered, [](std::string_view) {});
  put_items(channel, items);
  return {buffer.data(), channel.buffer.copy(buffer.data(), buffer.size())};
}

Layout int_in_width(std::int64_t value, Columns width) {
  return [=](LineChannel& channel) { put_int(channel, value, width); };
}

Layout left_in_width(std::string_view text, Columns width) {
  return [=](LineChannel& channel) {
    const Columns room = channel.width - channel.column - 1;
    put_text(channel, text);

    // A field that would run off the line is left unfilled, unless the text has run off it first.
    if (width <= room || std::ssize(text) > room) put_blanks(channel, width - std::ssize(text));
  };
}

Layout right_in_width(std::string_view text, Columns width) {
  return [=](LineChannel& channel) {
    if (width >= channel.width - channel.column) newline(channel);
    put_blanks(channel, width - std::ssize(text));
    put_text(channel, text);
  };
}

Layout tab_stop(Columns stop) {
  return [=](LineChannel& channel) { put_tab(channel, stop); };
}

Layout to_column(Columns column) {
  return [=](LineChannel& channel) {
    const Columns stop = std::max<Columns>(column, 0) % channel.width;
    if (channel.column == stop + 1) return;
    if (channel.column > stop + 1) newline(channel);
    put_tab(channel, stop);
  };
}

Layout column_or_blank(Columns column) {
  return [=](LineChannel& channel) {
    if (column > channel.column)
      put_tab(channel, column);
    else if (room_left(channel) > 0)
      put_text(channel, " ");
  };
}

Layout blanks(Columns count) {
  return [=](LineChannel& channel) { put_blanks(channel, count); };
}

Layout newlines(int count) {
  return generated_items([](int) { return newline; }, count);
}

Layout margin_item(Columns margin) {
  return [=](LineChannel& channel) {
    const Columns widest = channel.width - min_text_width;
    channel.margin = std::max<Columns>(margin > widest ? widest : std::min(margin, max_margin), 0);
  };
}

void no_margin(LineChannel& channel) { channel.margin = 0; }

Layout generated_items(std::function<PutItem(int)> item, int count) {
  return [item = std::move(item), count](LineChannel& channel) {
    for (int i = 0; i < count; ++i) put_item(channel, item(i + 1));
  };
}

std::string char_repeat(char c, Columns count) {
  return std::string(std::max<Columns>(count, 0), c);
}

std::string string_repeat(std::string_view text, Columns count) {
  std::string repeated;
  for (Columns i = 0; i < count; ++i) repeated += text;
  return repeated;
}

std::string hex_text(std::uint32_t value) { return upper_hex(value, hex_digits<std::uint32_t>); }
std::string hex_text(std::uint16_t value) { return upper_hex(value, hex_digits<std::uint16_t>); }
std::string hex_text(std::uint8_t value) { return upper_hex(value, hex_digits<std::uint8_t>); }

}  // namespace oslib
