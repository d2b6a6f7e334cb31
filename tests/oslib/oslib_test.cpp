/*
 * Checks the layout of printed items, the texts made from numbers, and the reading of lines
 * through a channel. The layout tests go through one helper that prints the same items on an
 * unbuffered and a buffered channel and insists on equal results, so an expected text holds for
 * both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "oslib/number_text.h"
#include "oslib/put.h"

namespace oslib {
namespace {

// What the items look like on a channel of this width, which must not depend on its buffering.
std::string printed(Columns width, Items items) {
  std::string texts[2];
  for (const Buffering buffering : {Buffering::unbuffered, Buffering::buffered}) {
    std::string& text = texts[buffering == Buffering::buffered];
    LineChannel channel = make_channel(width, buffering, [&](std::string_view s) { text += s; });
    put_items(channel, items);
    // The last line has no newline of its own, so without this call a buffered channel could still
    // be holding it.
    flush_line(channel);
  }
  EXPECT_EQ(texts[0], texts[1]);
  return texts[0];
}

TEST(Put, OnlyNumbersAreSetOffFromEachOther) {
  const std::vector<int> row = {4, 5};
  const bool truths[] = {true, false, true};
  // The smallest int is written as a difference because 2147483648 does not fit an int.
  EXPECT_EQ(printed(80, {1, 2, -2147483647 - 1, row_items(row)}), "1 2 -2147483648 4 5");
  EXPECT_EQ(printed(80, {12, "ab", 3, "", 4, 'c', row.size()}), "12ab3 4c2");
  // The 5 brings its own leading blanks and gets no extra one, while 678 fills its field and needs
  // a separator.
  EXPECT_EQ(printed(80, {1, int_in_width(5, 3), int_in_width(678, 3)}), "1  5 678");
  EXPECT_EQ(printed(80, {Bits{255}, ShortBits{0xabc}, row_items(truths)}), "000000FF 0ABCTFT");
  EXPECT_EQ(printed(80, {1, 0.0, -1.0, newline, 2}), "1 0.00000e+00 -1.00000e+00\n2");
  EXPECT_EQ(printed(80, {generated_items([](int i) { return i * i; }, 3)}), "1 4 9");
}

TEST(Put, WrapsAtBlanksAndSplitsOnlyOverlongWords) {
  EXPECT_EQ(printed(10, {"aaaa bbbbb"}), "aaaa bbbbb");
  // The whole text needs 12 columns. The break goes to the blank inside the first ten, and that
  // blank disappears.
  EXPECT_EQ(printed(10, {"aaaa bbbbb c"}), "aaaa\nbbbbb c");
  EXPECT_EQ(printed(10, {"aaaa   bb     cc"}), "aaaa   bb\ncc");
  EXPECT_EQ(printed(10, {"aaaa          "}), "aaaa\n ");
  // A word of 13 characters fits no line of ten, so it starts a new line and is cut after its
  // tenth character.
  EXPECT_EQ(printed(10, {"ab", "0123456789012"}), "ab\n0123456789\n012");
  EXPECT_EQ(printed(10, {"0123456789", " a"}), "0123456789\n a");
  // The margin asked for is wider than the line and is cut down: at width 24 it becomes 4, which
  // leaves 20 columns for text, and at width 3 nothing is left of it.
  EXPECT_EQ(printed(24, {margin_item(100), "aaaaaaaaaa bbbbbbbbbb", no_margin, newline, "c"}),
            "    aaaaaaaaaa\n    bbbbbbbbbb\nc");
  EXPECT_EQ(printed(3, {margin_item(5), "abcd"}), "abc\nd");
}

TEST(Put, LaysOutColumnsAndFields) {
  EXPECT_EQ(printed(20, {tab_stop(4), tab_stop(4), "a", tab_stop(1), "b"}), "        ab");
  EXPECT_EQ(printed(8, {"abcde", tab_stop(4), "f"}), "abcde\nf");
  // The first to_column finds the line already at column 2 and adds nothing. The second finds it
  // past that column, so it starts a new line and indents by two.
  EXPECT_EQ(printed(20, {"ab", to_column(2), "c", to_column(2), "d"}), "abc\n  d");
  EXPECT_EQ(printed(20, {"a", column_or_blank(3), "b", column_or_blank(5), "c"}), "a  b c");
  EXPECT_EQ(printed(6, {"a", blanks(2), blanks(-1), "b", blanks(2), newlines(2)}), "a  b\n\n\n");
  EXPECT_EQ(printed(20, {left_in_width("a", 3), right_in_width("b", 3), "|"}), "a    b|");
  EXPECT_EQ(printed(10, {"abcde", left_in_width("f", 4), "|"}), "abcdef|");
  EXPECT_EQ(printed(10, {"abcde", right_in_width("f", 4)}), "abcde\n   f");
}

TEST(Put, ComposesTexts) {
  const std::string words = string_repeat("word ", 100'000);
  EXPECT_EQ(items_to_string({words, 1}), words + "1");
  char buffer[8];
  EXPECT_EQ(items_to_buffer(buffer, {"abc ", 123}), "abc 123");
  // The text would need 8 characters and no longer fits, so it wraps, and only the last line
  // remains in the buffer.
  EXPECT_EQ(items_to_buffer(buffer, {"abc ", 1234}), "1234");
}

TEST(NumberText, TheSignOfTheWidthChoosesTheForm) {
  // Width 0 gives the shortest form, a negative width pads without a plus sign, and a positive one
  // shows the plus. Halves round away from zero, values too large for an int stop at its limit,
  // and a value that is not a number gives 0.
  const std::pair<std::string, const char*> cases[] = {
      {whole_text(5, 0), "5"},
      {whole_text(5, -3), "  5"},
      {whole_text(5, 3), " +5"},
      {whole_text(123456, 3), "+123456"},
      {whole_text(2.5, 0), "3"},
      {whole_text(-2.5, 0), "-3"},
      {whole_text(-0.4, 0), "0"},
      {whole_text(1e300, 0), "2147483647"},
      {whole_text(std::nan(""), 0), "0"},
      {fixed_text(1.5, 0, 0), "2."},
      {fixed_text(1.5, 6, 2), " +1.50"},
      {float_text(1.5, 0, 2), " 1.50e+00"},
      {float_text(1.5, 10, 2), " +1.50e+00"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(LineChannel, OnlyABufferedOneReadsLinesWiderThanItself) {
  const std::string long_line(50, 'x');
  for (const Buffering buffering : {Buffering::buffered, Buffering::unbuffered}) {
    std::string text = "short\r\n" + long_line + "\n";
    osif::OsFile file{"text"};
    // The stream reads from the memory of text, which is declared first and so outlives it.
    file.stream.reset(fmemopen(text.data(), text.size(), "r"));
    LineChannel channel = make_channel(20, buffering, [&](std::span<char> space, int& count) {
      return osif::read_line(file, space, count, osif::ignore_msg);
    });
    newline(channel);
    EXPECT_EQ(channel.buffer, "short\n");
    newline(channel);
    // The buffered channel widens to 50 to take the long line. The unbuffered one goes straight to
    // end of file, which is why its line count stops at 1.
    if (buffering == Buffering::buffered) {
      EXPECT_EQ(channel.buffer, long_line + "\n");
      EXPECT_EQ(channel.width, 50);
      newline(channel);
    }
    EXPECT_EQ(channel.buffer, std::string(1, eof_char));
    EXPECT_EQ(line_number(channel), buffering == Buffering::buffered ? 2 : 1);
    EXPECT_EQ(set_width(channel, 200), 20);
  }
}

}  // namespace
}  // namespace oslib
