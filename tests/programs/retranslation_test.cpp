// Separate compilation over time: what the users of a DECS module see when it is translated again,
// and when they find it through the library.

#include <gmock/gmock.h>

#include "tests/programs/workbench.h"

namespace test {
namespace {

using testing::HasSubstr;

// The verdicts looked for in the diagnostics when a module is translated over an earlier
// translation of itself. They are matched as substrings, so the rest of the message may vary.
const std::string compatible = "(319) Compatible";
const std::string incompatible = "(320) Incompatible";

// Each test translates module base and program user, then changes base and checks two things that
// must agree: the verdict in the diagnostics, and whether the user's existing C still builds and
// gives the right answer. The order of the calls is the test, since a verdict compares base with
// its previous translation in the same directory.
class Modules : public testing::Test {
 protected:
  // Returns the diagnostics.
  std::string translate(const std::string& name, const std::string& source,
                        const std::string& options = {}) const {
    bench.write(name + ".a68", source + "\nFINISH\n");
    const Outcome outcome = bench.quarvel(options + " " + name + ".a68");
    // An incompatible interface is only reported: the translation must still end with status 0.
    EXPECT_EQ(outcome.status, 0) << outcome.err << outcome.out;
    return outcome.err;
  }

  // The body brings its own KEEP list, which must come last because translate() adds FINISH
  // straight after it.
  std::string translate_base(const std::string& body, const std::string& options = {}) const {
    return translate("base", "DECS base CONTEXT VOID :\n" + body, options);
  }

  // The program's exit status is the value of `formula`.
  void translate_user(const std::string& formula, const std::string& use = "USE base",
                      const std::string& options = {}) const {
    translate("user",
              "PROGRAM user CONTEXT VOID " + use +
                  " BEGIN\n"
                  "PROC (INT) VOID quit = ALIEN \"exit\" \"#include <stdlib.h>\";\n"
                  "quit(" +
                  formula + ") END",
              options);
  }

  // Builds from the C files as they stand and translates nothing, so a user translated before a
  // change of base is tested as it was. The answer travels as an exit status, so formulas must
  // stay within 0 to 255.
  int answer() const {
    const Outcome build = bench.compile(c_compilers().front());
    EXPECT_EQ(build.status, 0) << build.err;
    return bench.run_program().status;
  }

  // GoogleTest makes a new fixture for each test, so no module carries over from one test to
  // another.
  Workbench bench;
};

TEST_F(Modules, UsersNeedNoTranslationWhileTheInterfaceStands) {
  const std::string kept = "\nKEEP v, k, f, + (BOOL, INT), ROW";
  translate_base(
      "INT v := 1; INT k = v + 1; MODE ROW = [1:k] INT;\n"
      "PROC f = INT: 3; OP + = (BOOL b, INT n) INT: n" +
      kept);
  // 1 + 2 + 3, and the kept operator returns UPB r, which is k = 2: 8 in all.
  translate_user("(ROW r; v + k + f + (TRUE + UPB r))");
  EXPECT_EQ(answer(), 8);

  // Unkept declarations now share numbers with kept ones, and name them.
  EXPECT_THAT(translate_base("INT early = (INT v = 5, k = v * 2; k);\n"
                             "INT v := early; INT k = v + 10; MODE ROW = [1:k] INT;\n"
                             "PROC f = INT: (INT t = k; t + 10); INT late := 0;\n"
                             "OP + = (BOOL b, INT n) INT: 2 * n" +
                             kept),
              HasSubstr(compatible));
  // The user was not translated again, yet sees the new values: v = 10, k = 20, f = 30 and the
  // operator 2 * 20 = 40.
  EXPECT_EQ(answer(), 100);
}

TEST_F(Modules, AnyChangeInTheCOfAKeptDeclarationIsIncompatible) {
  translate_base("INT k = 3; PROC f = INT: 0 KEEP k, f");
  // Each row is compared with the one before it, the first with k = 3 above, so their order
  // matters. The last two differ only in the C text of the ALIEN.
  const struct {
    std::string declarations;
    int answer;
  } versions[] = {
      {"INT k = 4; PROC f = INT: 0", 4},
      {"INT k = 2 + 3; PROC f = INT: 0", 5},
      {"INT k = 2 + 3; PROC INT f = INT: 1", 6},
      {R"(INT k = ALIEN "K" "#define K 6"; PROC INT f = INT: 1)", 7},
      {R"(INT k = ALIEN "K" "#define K 7"; PROC INT f = INT: 1)", 8},
  };
  for (const auto& version : versions) {
    SCOPED_TRACE(version.declarations);
    EXPECT_THAT(translate_base(version.declarations + " KEEP k, f"), HasSubstr(incompatible));
    translate_user("k + f");
    // Translating the same text again must leave the user just made usable, so answer() follows
    // without another translate_user.
    EXPECT_THAT(translate_base(version.declarations + " KEEP k, f"), HasSubstr(compatible));
    EXPECT_EQ(answer(), version.answer);
  }
}

TEST_F(Modules, AStaleUserOfAChangedInterfaceDoesNotLink) {
  translate_base("INT v := 1 KEEP v");
  translate_user("v");
  EXPECT_THAT(translate_base("REAL v := 1 KEEP v"), HasSubstr(incompatible));
  // Calls compile directly because answer() would count the failed build as an error.
  EXPECT_NE(bench.compile(c_compilers().front()).status, 0);
}

// How C delivers structures, rows and unions is part of the interface: a user made for the other
// way does not link, and a user is made in the way of its module whatever its own options say. Here
// the module also calls a routine of the user's.
TEST_F(Modules, AUserCallsAModuleAsTheModuleWasTranslated) {
  const std::string base =
      "MODE POINT = STRUCT (INT x, y);\n"
      "PROC mk = (INT a, b) POINT: (a, b);\n"
      "PROC apply = (PROC (INT) POINT f, INT n) INT: x OF f(n);\n"
      "PROC pair = (INT n) [] INT: (n, n);\n"
      "PROC either = (BOOL b) UNION (INT, BOOL): (b | 1 | FALSE)\n"
      "KEEP POINT, mk, apply, pair, either";
  // 3 from mk, 2 from apply, 2 from the bounds of pair and 1 from either make 8.
  const std::string formula =
      "x OF mk(3, 4) + apply((INT n) POINT: (n, 0), 2) + UPB pair(5) + "
      "(either(TRUE) | (INT i): i | 0)";
  translate_base(base);
  translate_user(formula);
  EXPECT_EQ(answer(), 8);
  // Each verdict is against the previous row, the first against the translation without options
  // above. Thus -return_structs is compatible because it follows -r, and the empty options are
  // incompatible because they follow -return_structs.
  const std::pair<const char*, std::string> versions[] = {
      {"-r", incompatible}, {"-return_structs", compatible}, {"", incompatible}};
  for (const auto& [options, verdict] : versions) {
    SCOPED_TRACE(options);
    EXPECT_THAT(translate_base(base, options), HasSubstr(verdict));
    if (verdict == compatible)
      EXPECT_EQ(answer(), 8);
    else
      EXPECT_NE(bench.compile(c_compilers().front()).status, 0);
    // Leaves a user made for the current base, which the next row then tests against its changed
    // one.
    for (const char* user_options : {"", "-r"}) {
      translate_user(formula, "USE base", user_options);
      EXPECT_EQ(answer(), 8) << user_options;
    }
  }
}

TEST_F(Modules, AKeepListMayGrowUnderItsOption) {
  translate_base("INT a := 1 KEEP a");
  translate_user("a");
  EXPECT_THAT(translate_base("INT b := 2, a := 3; PROC c = INT: 4 KEEP a, b, c", "-keeplist"),
              HasSubstr(compatible));
  // The old user knows only a, and reads its new value 3; translated again, it can add all three:
  // 3 + 2 + 4 = 9.
  EXPECT_EQ(answer(), 3);
  translate_user("a + b + c");
  EXPECT_EQ(answer(), 9);
}

TEST_F(Modules, ATemporaryNeverHidesAnInitialiser) {
  translate_base("INT v := 7 KEEP v", "-uname B");
  translate_user("(v > 0 | v | 0)", "USE base", "-uname A");
  EXPECT_EQ(answer(), 7);
}

TEST_F(Modules, TheLibrarySuppliesWhatIsNotDeclared) {
  translate_base(
      "INT v := 5; MODE ROW = [1:v] INT; PROC f = (INT n) INT: n + v;\n"
      "PRIO MAX = 9; OP MAX = (INT a, b) INT: (a > b | a | b); OP - = (BOOL b) INT: 20\n"
      "KEEP v, ROW, f, MAX (INT, INT), - (BOOL)");
  // Only base.m moves. The C of base stays here, where the build takes in every C file.
  bench.run("mkdir lib && mv base.m lib");
  translate_user(
      "(PROC p = (INT n) INT: (PROC q = INT: f(n) + v; q);\n"
      "ROW r; p(1) + UPB r + 1 MAX 2 + - TRUE)",
      "", "-lib lib");
  // p(1) is f(1) + v = 6 + 5 = 11, UPB r is 5, 1 MAX 2 is 2 and - TRUE is 20. The sum also needs
  // the priority 9 from the library: were MAX weaker than +, it would compare 17 with 22 and give
  // 22.
  EXPECT_EQ(answer(), 38);
}

}  // namespace
}  // namespace test
