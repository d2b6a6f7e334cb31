// Options, the environment, and the reading of the source.

#include "tests/quarvel/fixture.h"

namespace test {
namespace {

using CommandLine = Quarvel;

// Each case is a whole shell command, and the raw error stream is compared instead of a `verdict`,
// so the file name, the line and the gravity at the front of a diagnostic are checked too.
TEST_F(CommandLine, MistakesAreNumberedDiagnostics) {
  const std::string fatal = "\"\", line 0: FATAL ERROR ";
  const std::string usage = fatal + "(274) Usage: quarvel [options] file";
  // An unknown option is quoted only in part: of the 300 x's given, 210 come back. In a list of
  // flags the first bad one is named, so "+A:" accepts A and stops at the colon. The flags from
  // the environment are first announced by a comment, and refused after it. No p.a68 is written in
  // this test, and a directory such as "." counts as a source that is not found.
  const std::pair<std::string, std::string> cases[] = {
      {"quarvel", usage},
      {"quarvel p.a68 -v", usage},
      {"quarvel '' p.a68", usage},
      {"quarvel -dir", usage},
      {"quarvel -dir -x", usage},
      {"quarvel -Dot p.a68", fatal + "(271) Unrecognised option - \"-Dot\""},
      {"quarvel -" + std::string(300, 'x'),
       fatal + "(271) Unrecognised option - \"-" + std::string(210, 'x')},
      {"quarvel -f x p.a68", fatal + "(277) Non-numeric argument - x"},
      {"quarvel -uname abc p.a68", fatal + "(286) Invalid unique name seed \"abcAAAA\""},
      {"quarvel -cstream disk p.a68", fatal + "(285) Unrecognised C stream policy \"disk\""},
      {"quarvel -staredit +A: p.a68",
       fatal + "(283) Staredit flag \":\" (from -staredit option) not in [0-9][A-Z]"},
      {"A68_STAREDIT=Ab quarvel p.a68",
       "\"\": COMMENT (284) Staredit flags \"Ab\" found in A68_STAREDIT\n" + fatal +
           "(282) Staredit flag \"b\" (from A68_STAREDIT) not in [0-9][A-Z]"},
      {"quarvel p.a68", "\"p.a68\", line 0: FATAL ERROR (250) The source file could not be found"},
      {"quarvel .", "\".\", line 0: FATAL ERROR (250) The source file could not be found"},
  };
  for (const auto& [command, diagnostic] : cases) {
    const Outcome outcome = run(command);
    EXPECT_EQ(outcome.status, 1) << command;
    EXPECT_EQ(outcome.err, diagnostic + "\n");
    // The closing count of diagnostics goes to standard output, so this also shows that a fatal
    // error prints no count.
    EXPECT_EQ(outcome.out, "");
  }
}

// The version comes out before the remaining words are judged, so it is printed even where the
// verdict is a usage error. A second file or an option after the file is such an error.
TEST_F(CommandLine, TheVersionNeedsNoSourceButDoesNotStopOne) {
  write("p.a68", program("p", "SKIP"));
  const std::string usage = verdict(1, {"(274) Usage: quarvel [options] file"});
  const std::pair<std::string, std::string> cases[] = {
      {"-V", "0:"}, {"-V p.a68 p.a68", usage}, {"-V p.a68 -check", usage}, {"-V p.a68", "0:"}};
  for (const auto& [words, result] : cases) {
    // This is checked before each case, so the case that does translate p.a68 has to stay last in
    // the list.
    EXPECT_FALSE(has("p.c"));
    const Outcome outcome = quarvel(words);
    EXPECT_EQ(verdict(outcome), result) << words;
    EXPECT_THAT(outcome.out, StartsWith("Vantel_34.5\n"));
  }
  EXPECT_TRUE(has("p.c"));

  const std::string chain = quarvel("-version").out;
  EXPECT_THAT(chain, StartsWith("Vantel_34.5\nStart of the ALGOL68 Brix Module chain"));
  EXPECT_THAT(chain, HasSubstr("\nQUOR uniquenameserver 34.5"));
  EXPECT_TRUE(chain.ends_with("\n\n"));
  EXPECT_EQ(quarvel("-Version").out, chain);
}

// Each option must change the C in the same way under both its spellings.
TEST_F(CommandLine, OptionsThatChangeTheC) {
  // The source gives the options something to work on: an ALIEN declaration, a procedure that
  // delivers a structure, and an inner procedure that uses the parameter of the outer one.
  write("p.a68", program("p", R"(
      INT errno = ALIEN "errno extern int errno;";
      PROC pair = (INT n) STRUCT (INT a, b): (PROC inner = INT: n; (inner, n));
      CASE a OF pair(errno) IN SKIP, SKIP ESAC)"));
  // The fixed seed keeps the unique names the same from one run to the next, and the lines with
  // A_config are left out, so that a difference must come from the rest of the C.
  const auto c_text = [this](const std::string& options) {
    EXPECT_EQ(quarvel("-uname A " + options + " p.a68").status, 0) << options;
    return run("grep -v 'A_config' p.c").out;
  };

  const std::string plain = c_text("");
  const std::pair<std::string, std::string> spellings[] = {
      {"-v", "-verbose"},         {"-n", "-line"},           {"-r", "-return_structs"},
      {"-c", "-mark_closures"},   {"-C", "-stack_closures"}, {"-skip", "-skip"},
      {"-oldalien", "-oldalien"},
  };
  for (const auto& [brief, full] : spellings) {
    const std::string changed = c_text(brief);
    // Without this check an option that is accepted and then ignored would pass, since both of its
    // spellings would give the plain C.
    EXPECT_NE(changed, plain) << brief;
    EXPECT_EQ(c_text(full), changed) << full;
  }
  for (const char* options : {"-cstream file", "-cstream memory"})
    EXPECT_EQ(c_text(options), plain) << options;
}

TEST_F(CommandLine, OptionsThatChangeTheLanguage) {
  struct Case {
    std::string option, source;
  };
  // With "-short -l" the later option prevails, or LONG LONG INT would be refused.
  const Case cases[] = {
      {"-dot", ".program p .context .void .begin .real x := 1.5; .skip .end .finish"},
      {"-quote", "'program' p 'context' 'void' 'begin' 'skip' 'end' 'finish'"},
      {"-long", program("p", "LONG LONG INT i; SKIP")},
      {"-short -l", program("p", "LONG LONG INT i; SKIP")},
      {"-tilde", program("p", "INT a~b = 1; SKIP")},
  };
  // Each source is translated with its option and then without it. The failure of the second shows
  // that it was the option that let the first one through.
  for (const auto& [option, source] : cases) {
    EXPECT_EQ(translate("p", source, option), "0:");
    EXPECT_THAT(translate("p", source), StartsWith("1:")) << option;
  }
  // The reverse order: -s comes last, so now SHORT SHORT INT is accepted.
  EXPECT_EQ(translate("p", program("p", "SHORT SHORT INT i; SKIP"), "-l -s"), "0:");
  EXPECT_THAT(translate("p", program("p", "SKIP"), "-quote"),
              StartsWith("1: (102) character not recognised (at character 1)"));

  translate_printing();
  // The right operand prints "both" when it is evaluated. FALSE already settles the AND, so
  // -optbool leaves that operand out and only "no" remains.
  const std::string lazy = program("p", R"(tell(FALSE AND (say("both"); TRUE)))", "printing");
  EXPECT_EQ(translate("p", lazy), "0:");
  EXPECT_EQ(output(), "both\nno\n");
  EXPECT_EQ(translate("p", lazy, "-optbool"), "0:");
  EXPECT_EQ(output(), "no\n");
}

TEST_F(CommandLine, StarEditChoosesLines) {
  // Each line that counts draws an error that names it.
  write("p.a68", program("p", "\n*A a;\n%A not a;\n*1 one;\n* blank;\n%x lower;\nSKIP"));
  const std::pair<std::string, std::string> cases[] = {
      {"quarvel", "4 nota\n7 lower\n"},
      {"quarvel -staredit A", "3 a\n7 lower\n"},
      {"A68_STAREDIT=A1 quarvel", "3 a\n5 one\n7 lower\n"},
      {"A68_STAREDIT=A1 quarvel -staredit -A", "4 nota\n5 one\n7 lower\n"},
      {"A68_STAREDIT=A quarvel -staredit +1", "3 a\n5 one\n7 lower\n"},
      {"A68_STAREDIT=A quarvel -staredit ''", "4 nota\n7 lower\n"},
  };
  const std::string lines_and_names =
      R"( p.a68 2>&1 | sed -n 's/.*line \(.*\): ERROR (131) identifier \([a-z]*\).*/\1 \2/p')";
  for (const auto& [command, lines] : cases)
    EXPECT_EQ(run(command + lines_and_names).out, lines) << command;
}

TEST_F(CommandLine, LinesMayHaveOneHundredAndSixtyCharacters) {
  // SKIP fills the last four columns, after 156 blanks for a length of 160, so losing even one
  // character would spoil the word.
  const auto ending_at = [](std::size_t length) { return std::string(length - 4, ' ') + "SKIP"; };
  EXPECT_EQ(translate("p", program("p", "\n" + ending_at(160))), "0:");
  // A carriage return at the end of a line is not counted among the 160 characters.
  EXPECT_EQ(translate("p", program("p", "\r\n" + ending_at(160) + "\r")), "0:");
  // The long line stands after FINISH and has no newline, yet its length is still checked.
  EXPECT_EQ(translate("p", program("p", "SKIP") + ending_at(161)),
            verdict(1, {"(253) This line is longer than 160 characters - it has been truncated"}));

  write("p.a68", program("p", "\n" + ending_at(160) + " is dropped\n; x; SKIP"));
  const Outcome outcome = quarvel("p.a68");
  EXPECT_THAT(outcome.err, StartsWith("\"p.a68\", line 3: ERROR (253) This line is longer than 160 "
                                      "characters - it has been truncated\n"
                                      "\"p.a68\", line 4: ERROR (131) identifier x not declared"));
}

TEST_F(CommandLine, TheSummaryCountsTheGravestKind) {
  write("p.a68", program("p", "SKIP"));
  write("q.a68", program("p", "x; y"));
  // The first case has nothing to report and prints no summary at all. The comment in the second
  // comes from A68_STAREDIT being set, and the two errors in the last from the undeclared x and y.
  const std::pair<std::string, std::string> cases[] = {
      {"quarvel -uname A p.a68", ""},
      {"A68_STAREDIT=A quarvel -uname A p.a68",
       "End of diagnostics: 1 comment(s) in compilation\n"},
      {"A68_STAREDIT=A quarvel p.a68", "End of diagnostics: 2 warning(s) in compilation\n"},
      {"quarvel q.a68", "End of diagnostics: 2 error(s) in compilation\n"},
  };
  for (const auto& [command, summary] : cases) EXPECT_EQ(run(command).out, summary);
}

}  // namespace
}  // namespace test
