// The options that show the translator at work.

#include "tests/quarvel/fixture.h"

namespace test {
namespace {

// Tests compare what the translator prints on standard output with fixed text, so a listing has to
// come out alike on every run.
class Tracing : public Quarvel {
 protected:
  // The source overwrites p.a68 on each call, while other files left by an earlier call stay. A
  // non-zero status fails the test but does not end it: the listing still goes back to the
  // caller's own checks.
  std::string trace(const std::string& options, const std::string& source) const {
    write("p.a68", source);
    // With this seed names count on from AAAAAAA, so a test can spell out BAAAAAA or i_DAAAAAA.
    const Outcome outcome = quarvel("-uname A " + options + " p.a68");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return outcome.out;
  }
};

TEST_F(Tracing, StreamListsEachImperativeAndFoldsLongOnes) {
  const std::string text(70, 'x');
  const std::string listing =
      trace("-stream", program("p", "INT i := 1;\n[] CHAR s = \"" + text + "\"; i := 2"));
  EXPECT_THAT(listing, StartsWith("14      bytes used in stream 0\n"));
  EXPECT_THAT(listing, HasSubstr("[105]    \n"
                                 "load:number               (mode=15=INT | number=a1)\n"
                                 "[229]    \n"
                                 "transiddec                (initialised variable | name=\"i\" | "
                                 "mode=1039=REF INT | decno=5)\n"
                                 "[49 ]    \n"
                                 "separator                 (semi | mode & param are undefined)\n"
                                 "3:\n"));
  EXPECT_THAT(listing, HasSubstr("\nload:int                  (5=\"i_DAAAAAA\")\n"));
  // The 22 characters of the heading and 98 more fill a line of 120. The rest of the string goes
  // on below, indented by 35 spaces.
  EXPECT_THAT(listing, testing::ContainsRegex("\nload:string denotation[^\n]{98}\n {35}x+\"\\)\n"));
}

TEST_F(Tracing, EachTraceLevelShowsItsOwnItems) {
  const std::string items[] = {
      "\nValue tree on line 2\n1>    ( VOID,  ( void, no ops: 1, param: 0 ) )\n    1>    ",
      "\nDeclaration of REF INT i\n\nValue tree for r. h. s. is \n1>    ( INT, cfragment: 1 )\n",
      "\nDeclaration of INT i\n   dynamic    :  F\n",
      "\nValue after evaluation:\n1>    ( INT, cfragment: 1 )\n",
  };
  // One string for each level from 0, with one character for each item above, in order. A higher
  // level need not show more: 4 gives "xx x", 5 swaps the second item for the third, and 6 shows
  // none.
  const std::string shown_at_level[] = {"    ", "x   ", "xx  ", "x x ", "xx x",
                                        "x xx", "    ", "x xx", "    "};
  const std::string source = program("p", "INT i := 1; i := 2; SKIP");
  for (int level = 0; level < std::ssize(shown_at_level); ++level) {
    const std::string text = trace("-trace " + std::to_string(level), source);
    std::string shown;
    for (const std::string& item : items) shown += text.find(item) == text.npos ? ' ' : 'x';
    EXPECT_EQ(shown, shown_at_level[level]) << level;
  }
  EXPECT_EQ(trace("-t 5", source), trace("-trace 5", source));
}

TEST_F(Tracing, AComponentTakesTheLevelOfTheLastOptionThatNamesIt) {
  const std::string source = program("p", "INT i; i := 0;" + std::string(48, '\n') + "i := 1;" +
                                              std::string(200, '\n') + "i := 2; SKIP");
  const std::string progress = "At line 2...\nAt line 250...\n";
  EXPECT_EQ(trace("-debug_level 1 -debug_module shell", source), progress);
  // A component takes the level given before it, so a level that comes after has no effect on it.
  EXPECT_EQ(trace("-m shell -d 1", source), "");
  EXPECT_THAT(trace("-d 1 -m all", source), HasSubstr("At line 250"));
  EXPECT_THAT(trace("-d 1 -m all -d 0 -m shell", source), Not(HasSubstr("At line")));
  EXPECT_EQ(trace("-d 1 -m modules", source),
            "MODULES(1): Previous version:\nMODULES(1): get modinfo(p.m)\n"
            "MODULES(1): no previous version found\n");
}

TEST_F(Tracing, ModulesAndTheLibraryTellWhatTheyRead) {
  // The number in brackets is the level from which a message appears: -d 5 shows those of 1 and 5.
  const std::string decoded =
      "MODULES(5): Decoded spec is:\nMODULES(5): IDENTIFIER: \"k\" mode=15\n";
  EXPECT_THAT(trace("-d 5 -m modules", decs("p", "INT k = 1 KEEP k")),
              testing::EndsWith("MODULES(1): Writing spec...\n" + decoded));
  // The module was translated as p, the name the next program takes, so both its file and the name
  // inside become d.
  run("mv p.m d.m; sed -i 's/^p /d /' d.m");

  // The program names no module, so k can only be found through -lib.
  const std::string user = program("p", "INT j = k; SKIP");
  const std::string reading = trace("-lib . -d 6 -m modules", user);
  EXPECT_THAT(reading, StartsWith("MODULES(1):    version no is 9\n"
                                  "MODULES(1):    magic is \"mod_info\"\n"
                                  "MODULES(1):    version and magic are ok\n"
                                  "MODULES(1):    uname OF ym is \"BAAAAAA\"\n"));
  EXPECT_THAT(reading, HasSubstr("MODULES(1):    gname OF ym is \"       \"\n"
                                 "MODULES(1):    options OF ym are \"\"\n"));
  EXPECT_THAT(reading, HasSubstr("MODULES(1):   ubound  is 5\n" + decoded));

  EXPECT_EQ(trace("-lib . -d 10 -m liblookup", user), R"(LIBLOOKUP(1): Initialising library lookup
LIBLOOKUP(5): add_lib_module(d.m)
LIBLOOKUP(10): process spec(d)
LIBLOOKUP(10): id table is:
LIBLOOKUP(10): k --> d
LIBLOOKUP(10): compound table is:
LIBLOOKUP(10): bold table is:
LIBLOOKUP(1): looking up k
LIBLOOKUP(1): k found in d
)");
}

}  // namespace
}  // namespace test
