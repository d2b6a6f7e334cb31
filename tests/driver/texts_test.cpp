// Messages, diagnostics, and the escaping of C text.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "quarvel/driver/output/c_strings.h"
#include "tests/driver/recorder.h"

namespace vantel {
namespace {

using namespace std::string_literals;

TEST(Messages, WordsNumberedTextsSparesAndStrangers) {
  // There are four kinds of number: words, shown bare; messages, shown behind their number;
  // spares, shown as the number and a blank or as nothing; and numbers that the table does not
  // have.
  const std::pair<int, std::string> cases[] = {
      {44, "] "},
      {80, "LONG INT"},
      {250, "(250) The source file could not be found"},
      {813, "(813) Using unique name \"AAAAAAA\""},
      {562, ") "},
      {251, "(251) "},
      {706, "(706) "},
      {47, ""},
      {339, ""},
      {540, ""},
      {651, ""},
      {0, "(0) UNKNOWN MESSAGE"},
      {215, "(215) UNKNOWN MESSAGE"},
      {905, "(905) UNKNOWN MESSAGE"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(message_text(Message(number)), text);
}

// A row of the table is all that a message needs: each shows its own text, each spare number
// its own number or nothing.
TEST(Messages, EveryRowOfTheTableIsShown) {
  const std::pair<Message, std::string> rows[] = {
#define MESSAGE(name, number, text) {Message::name, "(" #number ") " text},
#define WORD(name, number, text) {Message::name, text},
#define SPARE(first, last, shown)
#include "quarvel/driver/messages.def"
  };
  for (const auto& [message, text] : rows) EXPECT_EQ(message_text(message), text);

  // The SPARE rows can use these names for shown, so they have to be in scope before the include.
  constexpr bool numbered = true, bare = false;
  const std::tuple<int, int, bool> spares[] = {
#define MESSAGE(name, number, text)
#define WORD(name, number, text)
#define SPARE(first, last, shown) {first, last, shown},
#include "quarvel/driver/messages.def"
  };
  for (const auto& [first, last, shown] : spares) {
    // A spare range includes its last number.
    for (int number = first; number <= last; ++number) {
      EXPECT_EQ(message_text(Message(number)), shown ? "(" + std::to_string(number) + ") " : "");
    }
  }
}

TEST(Messages, OnlyTheWordsForLengthsFollowTheNaming) {
  const auto text = [](Message word) { return message_text(word, LengthNaming::long_raises); };
  EXPECT_EQ(text(Message::word_bits_lowered), "SHORT BITS");
  EXPECT_EQ(text(Message::word_int), "INT");
  EXPECT_EQ(text(Message::word_compl_raised_twice), "LONG LONG COMPL");
  EXPECT_EQ(text(Message::word_ref), "REF ");
}

TEST(Diagnostics, LinesAndSummary) {
  test::Recorder run;
  run.position.line_count = 12;
  // The text keeps its ^a where no argument is left, and an ^a that came in as an argument is not
  // filled in again.
  run.diagnostics.comment_message(Message::call_side_effects, {"x", "^a"});
  run.diagnostics.warning_message(Message::result_voided);
  run.diagnostics.warning_message(Message::result_voided);
  run.diagnostics.print_diagnostics_summary();
  EXPECT_FALSE(run.diagnostics.failed());

  run.diagnostics.report_error_text("wrong", 7);
  run.diagnostics.warning_message(Message::result_voided);
  // Once an error is counted the summary tells of errors alone, and failed() stays true after it.
  run.diagnostics.print_diagnostics_summary();
  EXPECT_TRUE(run.diagnostics.failed());

  // The reason of the assertion goes to out, while err gets only the general message 661.
  run.diagnostics.report(FailedAssertion{"the reason"});
  const std::string warning = "\"p.a68\", line 12: WARNING (903) result voided\n";
  EXPECT_EQ(run.err,
            "\"p.a68\": COMMENT (263) Call of PROC x has ^a parameters, ^a with possible side "
            "effects\n" +
                warning + warning + "\"p.a68\", line 12: ERROR wrong (at character 7)\n" + warning +
                "\"p.a68\", line 12: FATAL ERROR (661) Compiler error: ENVIRONMENT (ASSERT) - "
                "assertion failure\n");
  EXPECT_EQ(run.out,
            "End of diagnostics: 2 warning(s) in compilation\n"
            "End of diagnostics: 1 error(s) in compilation\n"
            "the reason\n");
}

TEST(CText, Escapes) {
  // A NUL is written \0 unless a digit or the end follows. Before the 7 it needs all three digits,
  // as \07 would be read as one other character. In a run of question marks those after the first
  // are escaped, so that C sees no trigraph. A single quote is escaped only when it is the whole
  // text.
  const std::pair<std::string, std::string> cases[] = {
      {"a\"b\\", R"(a\"b\\)"},   {"'", R"(\')"},          {"it's", "it's"},
      {"\t\351", R"(\011\351)"}, {"\0x"s, R"(\0x)"},      {"\0007\0"s, R"(\0007\000)"},
      {"?\?)", R"(?\?))"},       {"a?\?\?", R"(a?\?\?)"}, {"?a?", "?a?"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(c_string_text(text), escaped);
  // A blank goes between / and * in either order. The line end becomes a blank too, because C
  // joins lines at a backslash and would see * and / meet, which ends the comment.
  EXPECT_EQ(c_comment_text("a/*/b*\\\n/"), "a/ * /b*\\ /");
}

TEST(CText, RadixStrings) {
  test::Recorder run;
  EXPECT_EQ(radix_string_to_chars("41 ff", 16, run.diagnostics), "A\377");
  // An empty element counts as 0: the doubled blank and the blank at the end each give a NUL.
  EXPECT_EQ(radix_string_to_chars("101  102 ", 8, run.diagnostics), "A\0B\0"s);
  EXPECT_EQ(run.err, "");
  radix_string_to_chars("1000000000 41", 16, run.diagnostics);
  EXPECT_EQ(run.err, "\"p.a68\", line 0: ERROR (305) Radix string element too big\n");
}

}  // namespace
}  // namespace vantel
