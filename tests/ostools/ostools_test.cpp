// What no command reaches. The command language itself is tested by the transcripts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ostools/basics/dates.h"
#include "ostools/basics/hidden_words.h"
#include "ostools/basics/text.h"
#include "ostools/commands/session.h"

namespace ostools {
namespace {

using testing::ElementsAre;

// Collects what is reported to the current error procedure.
struct Reports {
  // Declared before the member that installs the procedure, so it exists before the first report
  // can arrive and is destroyed last.
  std::vector<std::string> texts;
  // The procedure holds the address of this object, so the object must stay where it was made.
  ScopedValue<osif::MessageProcedure> current{
      osif::os_msgproc, [this](auto& message, auto& params) {
        texts.push_back(translate_msg(message, params).text);
      }};
};

TEST(Basics, ReadsIntegers) {
  // Even with the error flag set the value is defined: digits read before a stray character are
  // kept, as in 42 for "42xy", and a number out of range stops at the nearest limit.
  const std::tuple<const char*, int, bool> cases[] = {
      {"  -42", -42, false},
      {"+7", 7, false},
      {"-2147483648", min_int, false},
      {"2147483648", max_int, true},
      {"-99999999999999999999", min_int, true},
      {"42xy", 42, true},
      {"--1", 0, true},
      {"  ", 0, true},
  };
  for (const auto& [text, value, is_error] : cases) {
    bool error = false;
    EXPECT_EQ(text_to_int(text, error), value) << text;
    EXPECT_EQ(error, is_error) << text;
  }
}

TEST(Basics, OverflowSetsAFlagThatStaysSet) {
  bool overflow = false;
  // The product is exactly -2^31, which still fits. One less wraps round to the largest int and
  // sets the flag, and the sound addition afterwards does not clear it.
  EXPECT_EQ(multiply_with_overflow(-65536, 32768, overflow), min_int);
  EXPECT_FALSE(overflow);
  EXPECT_EQ(subtract_with_overflow(min_int, 1, overflow), max_int);
  EXPECT_EQ(add_with_overflow(-5, 3, overflow), -2);
  EXPECT_TRUE(overflow);
}

TEST(Basics, CodesComeBackFromTheirBytes) {
  // Values up to 251 take one byte, and larger ones start with a prefix byte. 300 is 253 followed
  // by 1 and 44, as 1 * 256 + 44 = 300. A negative code is 255 and then its four bytes, highest
  // first.
  const std::pair<int, std::vector<int>> cases[] = {
      {251, {251}}, {252, {252, 252}}, {300, {253, 1, 44}}, {-2, {255, 255, 255, 255, 254}}};
  for (const auto& [code, expected] : cases) {
    std::vector<int> bytes;
    put_code([&bytes](std::uint8_t byte) { bytes.push_back(byte); }, code);
    EXPECT_EQ(bytes, expected);
    // The iterator lives in the lambda and moves on with each call, hence mutable.
    EXPECT_EQ(get_code([next = bytes.begin()]() mutable { return *next++; }), code);
  }
}

TEST(Basics, WritesAndReadsDates) {
  EXPECT_EQ(date_time_str(951297830), "23 Feb 2000  09:23:50");
  EXPECT_EQ(date_time_str(94694399), "31 Dec 1972  23:59:59");
  // This time is beyond the range of a signed 32-bit count of seconds.
  EXPECT_EQ(date_time_str(2208988800), " 1 Jan 2040  00:00:00");
  EXPECT_EQ(date_time_to_eut("1 Jan 1983 00:00:00"), 0);
  // These seconds count from the start of 1983, not 1970 as above. The days are 365 for 1983, 31
  // for January and 29 for the leap February, 425 in all.
  EXPECT_EQ(date_time_to_eut("1 Mar 1984 00:00:01"), 425 * 86400 + 1);
  for (const char* bad : {"31 Dec 1982 23:59:59", "0 Jan 1990 0:0:0", "1 JAN 1990 0:0:0",
                          "1 Jan 1990 24:0:0", "1 Jan 1990 0:0", " 1 Jan 1990 0:0:0"})
    EXPECT_FALSE(date_time_to_eut(bad)) << bad;
}

TEST(Basics, MisuseIsReported) {
  Reports reports;
  EXPECT_EQ(left_justify("ab", 3) + right_justify("cd", 4), "ab   cd");
  // The text is longer than its field, and the report carries its length, 3.
  right_justify("abc", 2);
  date_str(-1);
  TestMode().set_test_mode("all");
  EXPECT_THAT(reports.texts, ElementsAre("right justify: 3", "date_str:  Illegal time",
                                         "Options supplied by text not implemented"));
}

TEST(Options, NumbersBeyondTheWordDenoteNone) {
  // Options are numbered from 1, so 32 is the top bit of the word, while 0 and 33 denote no
  // option.
  EXPECT_TRUE(has_option({0x80000000}, 32));
  EXPECT_TRUE(lacks_option({~0u}, 0));
  EXPECT_EQ(option(33), no_options);
}

TEST(HiddenWords, TheClockNameLastsADay) {
  EXPECT_THAT(make_clock_name(86400), testing::MatchesRegex("[A-Z]{8}"));
  // Both times fall in the same day, the second being its last second. One second later the name
  // changes.
  EXPECT_EQ(make_clock_name(86400), make_clock_name(2 * 86400 - 1));
  EXPECT_NE(make_clock_name(86400), make_clock_name(2 * 86400));
}

TEST(Commands, OnlyLikeGroupsAreMerged) {
  const auto group = [](const char* abbreviation, const char* member) {
    return make_group("SHOW", abbreviation, public_access, {Command{member}});
  };
  const CommandRow first = {Command{"GO"}, group("S", "B")};
  // Five commands go in and four come out: only the two SHOW groups abbreviated S are joined. SH
  // keeps its own group, so "SHC" is found and "SC" is not, and both GO commands stay.
  const CommandRow row =
      merge_command_lists(first, {group("SH", "C"), group("S", "A"), Command{"GO"}});
  ASSERT_EQ(row.size(), 4);
  EXPECT_EQ(row[1].group()->members.size(), 2);
  // Merging must build a new group and leave the one in the first row as it was.
  EXPECT_EQ(first[1].group()->members.size(), 1);
  EXPECT_TRUE(find_command({}, "SA", row) && find_command({}, "SHC", row));
  EXPECT_FALSE(find_command({}, "SC", row));

  const CompoundCommand level = make_compound({}, "", "", row, {});
  // Comparing addresses shows that the earlier of two equal names is found, and that it is still
  // the same command object and not a copy.
  EXPECT_EQ(&find_command({}, "GO", level.local)->command(), &first[0].command());
}

TEST(Readers, TheFirstOfOneNumberIsKept) {
  Reports reports;
  // Both words share one number, so the second is reported and dropped. No reader is given for a
  // dot, which is why it appears as "illegal" in the syntax text.
  const ReaderTable table({{Kind::word, "first"}, {Kind::plus, "+"}, {Kind::word, "second"}},
                          osif::os_msgproc);
  EXPECT_THAT(reports.texts, ElementsAre("initialise_commands:  duplicate reader"));
  EXPECT_EQ(syntax_text(make_repeated(make_sequence({Kind::word, Kind::dot})), table),
            "{first illegal}*");
}

}  // namespace
}  // namespace ostools
