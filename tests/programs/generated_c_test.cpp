// What a program's output cannot show: the generator's own diagnostics, the marks that options
// leave in the C, and sources too odd or too long to keep as files.

#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>
#include <regex>

#include "tests/programs/workbench.h"

namespace test {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

Outcome translate(const Workbench& bench, const std::string& body,
                  const std::string& options = {}) {
  bench.write("p.a68", "PROGRAM p CONTEXT VOID\n" + body + "\nFINISH\n");
  return bench.quarvel(options + " p.a68");
}

const std::string quit = R"(PROC (INT) VOID quit = ALIEN "exit" "#include <stdlib.h>";)";

void expect_exit_status(const Workbench& bench, int status) {
  for (const std::string& compiler : c_compilers()) {
    const Outcome build = bench.compile(compiler);
    ASSERT_EQ(build.status, 0) << build.err;
    EXPECT_EQ(bench.run_program().status, status) << compiler;
  }
}

TEST(GeneratedC, IsWrittenAfterWarningsButNotAfterErrors) {
  const struct {
    std::string body;
    std::string diagnostic;
    int status;
  } cases[] = {
      {"(INT i = (TRUE | 1); SKIP)", "(316) Selecting implied ELSE SKIP", 0},
      {R"((INT i = ALIEN "errno"; SKIP))", R"((904) no C definition supplied for "errno")", 0},
      {"(UNION (INT, REAL, BOOL) u = 1; (u | (INT): SKIP, (UNION (INT, REAL)): SKIP))",
       "(720) Bad case conformity - two choices for mode INT", 1},
      {R"((INT i = 1; CODE (i + 1) ""))", "(902) Parameter of code insert is not an identifier", 1},
      {R"((SKIP; CODE ((TRUE | SKIP)) ""))", "(902) Parameter of code insert is not an identifier",
       1},
      {"(INT k = BIOP 5; INT y := k + 1; SKIP)", "(213) BIOP 5 not implemented", 1},
      {"(INT k = BIOP 1; INT y := k; SKIP)", "(213) BIOP 1 not implemented", 1},
      {"((INT n) VOID: SKIP)", "(809) vantel restriction: PROC modules not supported", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const Workbench bench;
    const Outcome outcome = translate(bench, c.body);
    EXPECT_THAT(outcome.err, HasSubstr(c.diagnostic));
    EXPECT_THAT(outcome.err, Not(HasSubstr("Compiler error")));
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(bench.has("p.c"), c.status == 0);
  }
}

// A choice clause that has a value and no ELSE part is named where it ends, however much later its
// value is wanted.
TEST(GeneratedC, WarnsOfAnImpliedElseWhereTheClauseEnds) {
  const struct {
    std::string source;
    int line;
  } cases[] = {
      {"DECS w CONTEXT VOID:\nPROC p = (BOOL b) INT:\nBEGIN\n   IF b THEN 1 FI\nEND\n\nKEEP p\n",
       4},
      {"PROGRAM w CONTEXT VOID\n(BOOL b = TRUE;\n INT y := IF b\n    THEN 1 FI\n ;\n SKIP)\n", 4},
      {"PROGRAM w CONTEXT VOID\n(BOOL b = TRUE;\n INT x := IF b\n    THEN 1\n    FI;\n SKIP)\n", 5},
      {"PROGRAM w CONTEXT VOID\n(PROC q = (BOOL b) INT: (b | (b | 1) | 2\n    )\n    ;\n SKIP)\n",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const Workbench bench;
    bench.write("w.a68", c.source + "FINISH\n");
    EXPECT_EQ(
        bench.quarvel("w.a68").err,
        "\"w.a68\", line " + std::to_string(c.line) +
            ": WARNING (316) Selecting implied ELSE SKIP will result in an error at runtime\n");
  }
}

TEST(GeneratedC, ShowsEachOptionOnlyWhenItIsGiven) {
  const std::string body = "(PROC f = (INT n) COMPL: (PROC g = INT: n; g); f(1))";
  const struct {
    std::string option;
    std::string text;
  } cases[] = {
      {"-c", "A_MARKED_CLOSURE( g_"},
      {"-C", "A_STACK_CLOSURE( g_"},
      {"-r", "A_STATIC A68_COMPL  f_"},
      {"-line", "#line 2 \"p.a68\""},
      {"-verbose", "/* env of non-global proc */"},
  };
  const Workbench bench;
  ASSERT_EQ(translate(bench, body).status, 0);
  const std::string plain = bench.read("p.c");
  for (const auto& c : cases) {
    ASSERT_EQ(translate(bench, body, c.option).status, 0);
    EXPECT_THAT(bench.read("p.c"), HasSubstr(c.text));
    EXPECT_THAT(plain, Not(HasSubstr(c.text)));
  }
}

// What a routine made in a loop of the outermost level uses may differ when it is called: only then
// is it more than a plain function.
TEST(GeneratedC, MakesClosuresAtTheOutermostLevelOnlyOfWhatMayChange) {
  const struct {
    std::string loop;
    bool closure;
  } cases[] = {
      {"FOR i TO 3 DO ps[i] := INT: i OD", true},
      {"FOR i TO 3 DO INT k = i * i; ps[i] := INT: k OD", true},
      {"WHILE n < 3 DO n +:= 1; INT k = n; ps[k] := INT: k OD", true},
      {"FOR i TO 3 DO ps[i] := INT: fixed + n OD", false},
      {"BEGIN INT k = n * 2; ps[1] := INT: k END; FOR i TO 3 DO n +:= i OD", false},
      {"FOR i TO 3 DO PROC twice = INT: 2 * fixed; ps[i] := twice OD", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loop);
    const Workbench bench;
    ASSERT_EQ(translate(bench, "BEGIN [3] PROC INT ps; INT fixed = ENTIER 2.5; INT n := 0;\n" +
                                   c.loop + "\nEND")
                  .status,
              0);
    EXPECT_EQ(bench.read("p.c").find("A_CLOSURE(") != std::string::npos, c.closure);
  }
}

// A row whose descriptor cannot change is reached through a copy that is never passed on whole, so
// that the C compiler can keep its bounds in registers across the calls: a parameter, a name of a
// row given as one, an identity, a row of the outermost level. A FLEX row may get other bounds from
// any assignment, and is reached through its own variable.
TEST(GeneratedC, ReachesARowThatCannotChangeThroughACopyOfItsDescriptor) {
  const struct {
    std::string row;
    std::string variable;  // A pattern for the C of the row's own descriptor.
    bool copied;
  } cases[] = {
      {"row", "Row", true},
      {"name", "Name", true},
      {"part", "part_[A-Z]{7}", true},
      {"own", "[A-Z]{7}", true},  // The routine has read it on entry.
      {"flex", "\\*\\(&flex_[A-Z]{7}\\)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const Workbench bench;
    const Outcome outcome =
        translate(bench,
                  "BEGIN PROC (INT) INT f := (INT n) INT: n; FLEX [1:3] INT flex := (1, 2, 3);\n"
                  "[1:3] INT own := (1, 2, 3);\n"
                  "PROC apply = ([] INT row, REF [] INT name) INT:\n"
                  "BEGIN INT s := 0, i := 1; [] INT part = row[1:2];\n"
                  "   WHILE i <= 2 DO s +:= f(" +
                      c.row +
                      "[i]); i +:= 1 OD; s\n"
                      "END;\n"
                      "apply(own, own)\nEND");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::string text = bench.read("p.c");
    std::smatch subscript;
    ASSERT_TRUE(std::regex_search(text, subscript, std::regex(R"(A_[RD]1INDEX\(([^,]*),i_)")))
        << text;
    const std::string reached = subscript[1];
    if (c.copied) {
      EXPECT_THAT(reached, MatchesRegex("[A-Z]{7}"));
      EXPECT_TRUE(std::regex_search(text, std::regex(reached + " = " + c.variable + ";"))) << text;
    } else {
      EXPECT_THAT(reached, MatchesRegex(c.variable));
    }
  }
}

// Each call of a procedure value tests whether it takes an environment, unless the procedure cannot
// change and the call may run again: then the function calls a copy of it that always takes one,
// and a loop that does so is written twice, the first copy for a plain C function. The procedures
// given are a plain C function and a routine with an environment.
TEST(GeneratedC, CallsAProcedureThatCannotChangeInALoopWithNoTest) {
  const struct {
    std::string call;
    bool tested, twice;
    int status;
  } cases[] = {
      {"FOR i TO 3 DO s +:= f(s) OD", false, true, 7 + 14},
      {"TO 3 DO s +:= f(s) OD", false, false, 7 + 14},
      {"WHILE s < 5 DO s +:= f(s) OD", false, true, 7 + 6},
      {"FOR i TO 3 DO s +:= outer(s) OD", false, true, 7 + 7},
      {"FOR i TO 3 DO SKIP; again: s +:= f(s) OD", false, false,
       7 + 14},                            // A label is written once.
      {"s +:= f(s)", true, false, 1 + 2},  // Once: a copy would cost what the test costs.
      {"PROC (INT) INT g := f; TO 3 DO s +:= g(s) OD", true, false, 7 + 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    const Workbench bench;
    ASSERT_EQ(
        translate(bench, "BEGIN " + quit +
                             "\nPROC (INT) INT outer = (INT n) INT: n + 1;\n"
                             "PROC apply = (PROC (INT) INT f) INT: (INT s := 0; " +
                             c.call +
                             "; s);\nPROC shifted = (INT by) INT: apply((INT n) INT: n + by);\n"
                             "quit(apply(outer) + shifted(2))\nEND")
            .status,
        0);
    const std::string text = bench.read("p.c");
    EXPECT_EQ(text.find("A_CALLPROC") != std::string::npos, c.tested) << text;
    EXPECT_EQ(text.find("A_CALL_CALLABLE") == std::string::npos, c.tested) << text;
    EXPECT_EQ(text.find("A_IS_PLAIN") != std::string::npos, c.twice) << text;
    expect_exit_status(bench, c.status);
  }
}

TEST(GeneratedC, RecordsAnyArgumentAndEnvironment) {
  const Workbench bench;
  bench.write("p.a68",
              R"(PROGRAM p CONTEXT VOID (CODE "return A_config.arguments[2][1];") FINISH)");
  ASSERT_EQ(bench.run("A68_DIR='\"};\n\\' quarvel -dir 'a\"\\' p.a68").status, 0);
  expect_exit_status(bench, '"');
}

TEST(GeneratedC, StaysShallowForLongChainsOfChoices) {
  std::string elifs = "IF n = 0 THEN 0";
  std::string ouses = "CASE n IN 1";
  for (int i = 1; i <= 300; ++i) {
    const std::string number = std::to_string(i);
    elifs += "\nELIF n = " + number + " THEN " + number;
    ouses += "\nOUSE n - " + number + " IN " + number + " + 1";
  }
  const Workbench bench;
  const Outcome outcome =
      translate(bench, "BEGIN " + quit + "\nINT right := 0; FOR n TO 302 DO\nIF " + elifs +
                           " ELSE 301 FI\n= " + ouses +
                           " OUT 0 ESAC THEN right +:= 1 FI OD;\nquit(right - 200) END");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  expect_exit_status(bench, 101);
}

// Following NIL is not checked, but it must fault, also where the C compiler could see that the
// name is NIL and would take the access away.
TEST(GeneratedC, FollowsANilThatItCanSeeAndFaults) {
  constexpr int segmentation_fault = 128 + 11;
  constexpr std::size_t npos = std::string::npos;
  const std::string units[] = {
      "quit(none)",
      "none := 3",
      "quit(value OF nothing)",
      "value OF nothing := 4",
      "quit(REF INT (NIL))",
      "REF INT (NIL) := 5",
      "quit(value OF REF NODE (NIL))",
      "quit(twice)",
      "twice := none",
      "quit(value OF next OF nothing)",
      "(REF INT also = none; quit(also))",
      "none +:= 1",
  };
  std::string body = "BEGIN " + quit +
                     R"(PROC INT getchar = ALIEN "getchar" "#include <stdio.h>";
                        MODE NODE = STRUCT (INT value, REF NODE next);
                        REF INT none = NIL; REF NODE nothing = NIL; REF REF INT twice = NIL;
                        CASE getchar - ABS "a" + 1 IN )";
  for (const std::string& unit : units) body += unit + ",\n";
  const Workbench bench;
  ASSERT_EQ(translate(bench, body + "SKIP ESAC; quit(0) END").status, 0);
  for (const std::string& compiler : c_compilers()) {
    const Outcome build = bench.compile(compiler + warnings_as_errors());
    ASSERT_EQ(build.status, 0) << compiler << "\n" << build.err;
    char choice = 'a';
    for (const std::string& unit : units) {
      // Under the sanitizers they report it themselves.
      const Outcome run = bench.run("exec ./program", std::string(1, choice++));
      EXPECT_TRUE(run.status == segmentation_fault || run.err.find("null pointer") != npos ||
                  run.err.find("SEGV on unknown address") != npos)
          << compiler << ": " << unit << "\n"
          << run.status << run.err;
    }
  }
}

// Where a compiler would put a loop only on a boundary of 16 bytes, a loop of 32 bytes or less
// could cross a line of code, and take half as long again on some runs as on others. gcc is told
// otherwise by Asupport.h, also in a build by hand with no more than the flags that the C needs;
// clang, which has no such pragma, by the flags of the kit's pkg-config file.
TEST(GeneratedC, HasItsLoopsAlignedTo32BytesByGccAndClang) {
  const Workbench bench;
  const std::string body = "INT s := 0; FOR i TO 1000 DO s +:= i MOD 7 OD; quit(s)";
  ASSERT_EQ(translate(bench, "BEGIN " + quit + "\n" + body + " END").status, 0);
  for (const std::string build :
       {"gcc -O2 -fno-strict-aliasing -I$KIT/include/vantel",
        "clang -O2 $(PKG_CONFIG_PATH=$KIT/lib/pkgconfig pkg-config --cflags vantel)"}) {
    const Outcome alignments = bench.run(build + " -S -o p.s p.c && grep p2align p.s");
    ASSERT_EQ(alignments.status, 0) << build << '\n' << alignments.err;
    EXPECT_THAT(alignments.out, ContainsRegex("\\.p2align[[:space:]]+5[^0-9]")) << build;
  }
}

// A generator routine sets the bounds of the rows that it makes. Written into each caller, even one
// that runs once, it shows them to the C compiler, which can then tell where a subscript lies
// within them; rows declared together share one routine.
TEST(GeneratedC, WritesEachGeneratorIntoItsCaller) {
  const Workbench bench;
  const std::string body =
      "[0:9] INT a, b, c; FOR i FROM 0 TO 9 DO a[i] := i; b[i] := 2 * i; c[i] := 3 * i OD;\n"
      "quit(a[3] + b[4] + c[5])";
  ASSERT_EQ(translate(bench, "BEGIN " + quit + "\n" + body + " END").status, 0);
  for (const std::string compiler : {"gcc", "clang"}) {
    SCOPED_TRACE(compiler);
    const Outcome assembly =
        bench.run(compiler + " -O2 -fno-strict-aliasing -I$KIT/include/vantel -S -o - p.c");
    ASSERT_EQ(assembly.status, 0) << assembly.err;
    const std::regex call("\tcall[^\n]*");
    std::string calls;
    for (auto it = std::sregex_iterator(assembly.out.begin(), assembly.out.end(), call);
         it != std::sregex_iterator(); ++it)
      calls += it->str() + '\n';
    EXPECT_THAT(calls, Not(HasSubstr("generator")));
  }
  expect_exit_status(bench, 26);
}

// A table that a loop declares anew on each turn dies at the end of its turn, and the heap holds no
// more than one at a time, in whichever registers the C compiler left the last pointer to the one
// before. An unoptimised build keeps each variable in a place of its own in the frame, where the
// last descriptor stays until the next is made, and is not held to it.
TEST(GeneratedC, KeepsNoTableOfAnEarlierTurnAlive) {
  std::vector<std::string> optimising;
  std::ranges::copy_if(c_compilers(), std::back_inserter(optimising),
                       [](const std::string& compiler) { return compiler.ends_with("-O2"); });
  if (optimising.empty()) GTEST_SKIP() << "The kit's programs are built unoptimised";
  const Workbench bench;
  const std::string body =
      "PROC width = (INT k) INT: 1999 + k MOD 2; INT total := 0;\n"
      "FOR k TO 8\n"
      "DO INT m = width(k), n = width(k + 1); [0:m, 0:n] INT d;\n"
      "   FOR i FROM 0 TO m DO FOR j FROM 0 TO n DO d[i, j] := i + j OD OD;\n"
      "   total +:= d[m, n]\n"
      "OD;\n"
      "quit(total MOD 256)";
  ASSERT_EQ(translate(bench, "BEGIN " + quit + "\n" + body + " END").status, 0);
  constexpr double table_megabytes = 2000.0 * 2000 * 4 / (1 << 20);
  for (const std::string& compiler : optimising) {
    SCOPED_TRACE(compiler);
    const Outcome build = bench.compile(compiler);
    ASSERT_EQ(build.status, 0) << build.err;
    const Outcome run = bench.run_program();
    EXPECT_EQ(run.status, 8 * 3999 % 256);
    EXPECT_LT(run.peak_megabytes, 1.5 * table_megabytes);
  }
}

}  // namespace
}  // namespace test
