/*
 * Checks the conversions between text, numbers and packed characters, then the handling of file
 * names and command words. Most tests walk a table of inputs and expected results, with messages
 * compared where a refusal must be reported.
 */
#include "osif/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "osif/names.h"
#include "tests/osif/log.h"

namespace osif {
namespace {

using Words = std::vector<std::string>;

TEST(Text, OnlyWholeNumbersInRangeAreRead) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"  +17 ", 17},     {"-2147483648", INT32_MIN},
      {"2147483648", {}}, {"4294967297", {}},
      {"- ", {}},         {"+", {}},
      {"+-1", {}},        {"12 34", {}},
      {"1x", {}},         {"", {}},
      {"  ", {}},
  };
  for (const auto& [text, expected] : cases) {
    // A refused text must leave the variable alone, which the 99 shows. 4294967297 is 2^32 + 1 and
    // would pass as 1 if it were merely cut to 32 bits.
    int value = 99;
    EXPECT_EQ(string_to_int(value, text), expected.has_value()) << text;
    EXPECT_EQ(value, expected.value_or(99)) << text;
  }
}

TEST(Text, NumbersFillTheirFields) {
  // A positive width sets the number to the right and a negative one to the left. A field that is
  // too narrow grows, so -42 in width 1 keeps all its characters.
  EXPECT_EQ(int_text_width(42, 5) + int_text_width(-42, 1) + int_text_width(7, -3), "   42-427  ");
  EXPECT_EQ(hex_text(255, 4) + " " + hex_text(-1, 1), "00ff ffffffff");
}

TEST(Text, CharactersArePackedAtTheHighEnd) {
  EXPECT_EQ(pack_chars("A"), 0x41000000);
  // Each character enters at the top byte and moves the earlier ones down, so D ends highest and A
  // lowest.
  EXPECT_EQ(pack_chars("ABCD"), 0x44434241);
  std::string text = "...";
  // The length of the text given decides how many characters are unpacked, here three.
  unpack_chars(text, pack_chars("a\xe9z"));
  EXPECT_EQ(text, "a\xe9z");
}

TEST(Names, EachMissingPartComesFromTheDefault) {
  // The extension starts at the first dot after the directory, so "file.tar.gz" splits into "file"
  // and ".tar.gz". A colon ends a directory and a backslash does not. ".profile" is all extension
  // and takes its name from the default.
  const char* const cases[][3] = {
      {"prog", "/src/x.a68", "/src/|prog|.a68"},
      {"/d/prog.c", "/src/x.a68", "/d/|prog|.c"},
      {"d.1/file.tar.gz", "", "d.1/|file|.tar.gz"},
      {"a:b\\c", "", "a:|b\\c|"},
      {".profile", "x", "|x|.profile"},
  };
  for (const auto& [name, default_name, expected] : cases) {
    const FileNameParts parts = merge_file_names(name, default_name);
    EXPECT_EQ(parts.directory + "|" + parts.name + "|" + parts.extension, expected);
  }
}

TEST(Names, QuotesJoinWords) {
  // A quote may open inside a word, and one left open runs to the end. An empty pair gives an
  // empty word, and a tab does not separate words.
  EXPECT_EQ(split_words("p", "  a  'b \"c'  ab\"c d\"e \"\" x\ty `open "),
            (Words{"p", "a", "b \"c", "abc de", "", "x\ty", "open "}));
  EXPECT_EQ(split_words("p", ""), Words{"p"});
}

TEST(Names, VariablesAreSubstitutedOrReported) {
  setenv("H", "/h", true);
  setenv("TWO", "x y", true);
  setenv("LONG", std::string(max_expansion_length, 'x').c_str(), true);
  // A value with a blank in it counts as several matches. A name in braces is not substituted, and
  // is tried once as given and once with the extension.
  const char* const cases[][3] = {
      {"$H$H/x", "/h/h/x.e", ""},
      {"$TWO", "", "Multiple matches to file name \"$TWO\" found\nNull file name \"\"\n"},
      {"$LONG/", "", "shell expand buffer too small\nNull file name \"\"\n"},
      {"$H/", "/h/.e", "Null file name \"/h/.e\"\n"},
      {"${H}", "",
       "shell expand - no match for string \"${H}\"\n"
       "shell expand - no match for string \"${H}.e\"\n"
       "No match to file name \"${H}.e\" found\nNull file name \"\"\n"},
  };
  for (const auto& [name, whole, messages] : cases) {
    test::Log log;
    EXPECT_EQ(expand_file_name(name, ".e", log).whole, whole);
    EXPECT_EQ(log.take(), messages);
  }
}

}  // namespace
}  // namespace osif
