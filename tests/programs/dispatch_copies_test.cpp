// WHILE loops that dispatch on a CASE clause, whose switch is written again at the end of each
// part: which loops are, and that every program prints, and faults, as it did with one switch.

#include <gmock/gmock.h>

#include "tests/programs/workbench.h"

namespace test {
namespace {

using testing::HasSubstr;

struct Case {
  std::string name;
  std::string body;  // Between BEGIN and END, with printing used.
  std::string out;
  std::string fault;  // What standard error holds, or nothing where the program ends well.
  int copied;         // Loops, or copies of loops, whose switch is written again in each part.
};

constexpr const char* subscript_fault = "Subscript out of bounds";
constexpr const char* missing_part = "attempt to jump to missing ELSE/OUT clause";

// A stack machine in a routine, with the turns counted in a variable of the program that its loop
// keeps: 1 pushes, 2 pops, 3 halts, and 4 and 5 add and multiply.
const std::string machine =
    "INT steps := 0;\n"
    "PROC run = ([] INT code) VOID:\n"
    "(  [1:3] INT stack; INT pc := 1, sp := 0; BOOL running := TRUE;\n"
    "   WHILE running\n"
    "   DO INT op = code[pc]; pc +:= 1; steps +:= 1; put int(op);\n"
    "      CASE op\n"
    "      IN (sp +:= 1; stack[sp] := pc), sp -:= 1, running := FALSE,\n"
    "         (sp -:= 1; stack[sp] +:= stack[sp + 1]), (sp -:= 1; stack[sp] *:= stack[sp + 1])\n"
    "      ESAC\n"
    "   OD;\n"
    "   put int(stack[1]));\n";

const Case cases[] = {
    {"a program that runs to its halt", machine + "run((1, 1, 4, 1, 5, 3)); show(steps)",
     "114153256\n", "", 1},
    {"a subscript in a part past its row's end", machine + "run((1, 1, 2, 1, 1, 1, 3))", "112111",
     subscript_fault, 1},
    {"a subscript before the CASE clause past its row's end, on the turn after the last part",
     machine + "run((1, 2, 1, 2))", "1212", subscript_fault, 1},
    {"a subject that no part is labelled with, and no OUT part", machine + "run((1, 2, 7))", "127",
     missing_part, 1},
    {"an OUT part, and a statement after the CASE clause",
     "[1:6] INT code := (1, 3, 9, 2, 4, 5); INT n := 0, i := 0;\n"
     "WHILE (i +:= 1) <= 6\n"
     "DO CASE code[i] IN n +:= 1, n +:= 2, n +:= 3, n +:= 4 OUT n +:= 100 ESAC; n *:= 2 OD;\n"
     "show(n)",
     "1992\n", "", 1},
    {"a subject worked out by a call, once a turn",
     "INT calls := 0, s := 0; PROC next = INT: (calls +:= 1; calls MOD 5 + 1);\n"
     "WHILE calls < 10 DO CASE next IN s +:= 1, s +:= 10, s +:= 100, s +:= 1000, s +:= 10000 ESAC"
     " OD;\nshow(s); show(calls)",
     "22222\n10\n", "", 1},
    {"a proved subscript before the CASE clause",
     "[1:5] INT code := (1, 2, 3, 4, 1); INT i := 0, s := 0;\n"
     "WHILE i < 5 DO i +:= 1; CASE code[i] IN s +:= 1, s +:= 2, s +:= 3, s +:= 4 ESAC;"
     " put int(s) OD",
     "1361011", "", 2},
    {"a proved subscript before the CASE clause, past its row's end on the last turn",
     "[1:5] INT code := (1, 2, 3, 4, 1); INT i := 0, s := 0;\n"
     "WHILE i < 6 DO i +:= 1; CASE code[i] IN s +:= 1, s +:= 2, s +:= 3, s +:= 4 ESAC;"
     " put int(s) OD",
     "1361011", subscript_fault, 2},
    {"a dispatch within a part of another, whose test ends it from a part",
     "[1:4] INT outer := (1, 4, 2, 3), inner := (2, 3, 1, 4); INT i := 0;\n"
     "WHILE i < 4\n"
     "DO i +:= 1;\n"
     "   CASE outer[i]\n"
     "   IN put int(1),\n"
     "      (INT j := 0; BOOL more := TRUE;\n"
     "       WHILE more DO j +:= 1; CASE inner[j] IN put int(10), put int(20), more := FALSE,"
     " put int(40) ESAC OD),\n"
     "      put int(3), put int(4)\n"
     "   ESAC\n"
     "OD",
     "14203", "", 4},
    {"three parts, which keep one switch",
     "INT i := 0, s := 0; WHILE i < 6 DO i +:= 1; CASE i MOD 3 + 1 IN s +:= 1, s +:= 2, s +:= 3"
     " ESAC OD; show(s)",
     "12\n", "", 0},
    {"a label before the CASE clause, which keeps one switch",
     "INT i := 0, s := 0;\n"
     "WHILE i < 6 DO i +:= 1; again: CASE i MOD 4 + 1 IN s +:= 1, s +:= 2, s +:= 3, s +:= 4 ESAC"
     " OD; show(s)",
     "15\n", "", 0},
    {"a CASE clause within a part of an IF clause, which keeps one switch",
     "INT i := 0, s := 0;\n"
     "WHILE i < 6 DO i +:= 1; IF i > 1 THEN CASE i MOD 4 + 1 IN s +:= 1, s +:= 2, s +:= 3, s +:= 4"
     " ESAC FI OD; show(s)",
     "13\n", "", 0},
};

TEST(DispatchCopies, WrittenInEachPartAndRunAsWithOneSwitch) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Workbench bench;
    const Outcome translation = bench.translate_with_printing(c.body);
    ASSERT_EQ(translation.status, 0) << translation.err;
    EXPECT_EQ(occurrences(bench.read("p.c"), "A_first_copy()"), static_cast<std::size_t>(c.copied));
    for (const std::string& compiler : c_compilers()) {
      const Outcome build = bench.compile(compiler + warnings_as_errors());
      ASSERT_EQ(build.status, 0) << build.err;
      const Outcome run = bench.run_program();
      EXPECT_EQ(run.out, c.out) << compiler;
      if (c.fault.empty()) {
        EXPECT_EQ(run.status, 0) << compiler << run.err;
      } else {
        EXPECT_THAT(run.err, HasSubstr(c.fault)) << compiler;
        EXPECT_NE(run.status, 0) << compiler;
      }
    }
  }
}

}  // namespace
}  // namespace test
