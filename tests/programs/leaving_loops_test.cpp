// Loops left at once where an assignment at the end of a way through the body makes the test
// false: where they are, and that every program prints, and faults, as before.

#include <gmock/gmock.h>

#include "tests/programs/workbench.h"

namespace test {
namespace {

using testing::HasSubstr;

struct Case {
  std::string name;
  std::string body;  // Between BEGIN and END, with printing used.
  std::string out;
  bool faults;  // With "Subscript out of bounds".
  int leaves;   // Assignments of a flag followed by a way out, in every copy of the loops.
};

const Case cases[] = {
    {"a flag set at the end of a part",
     "INT r := 0; BOOL done := FALSE;\n"
     "WHILE NOT done DO IF r = 3 THEN done := TRUE ELSE r +:= 1 FI OD; show(r)",
     "3\n", false, 1},
    {"either of two flags joined by ANDTH, in nested parts, as in a next permutation",
     "[1:4] INT a; INT r := 1; BOOL more := TRUE, next := FALSE;\n"
     "WHILE more ANDTH NOT next\n"
     "DO IF r = 4 THEN more := FALSE\n"
     "   ELSE put int(r); a[r + 2] := r; IF r = 3 THEN next := TRUE ELSE r +:= 1 FI FI OD",
     "123", true, 2},
    {"the flags of AND and of a comparison",
     "INT r := 0; BOOL done := FALSE;\n"
     "WHILE r < 10 AND NOT done DO r +:= 1; IF r = 4 THEN done := TRUE FI OD; show(r)",
     "4\n", false, 1},
    {"a counted loop with a WHILE part",
     "[1:5] INT a; FOR i TO 5 DO a[i] := 6 - i OD; INT found := 0; BOOL seen := FALSE;\n"
     "FOR i TO 5 WHILE NOT seen DO put int(a[i]); IF a[i] = 3 THEN found := i; seen := TRUE FI "
     "OD;\n"
     "show(found)",
     "5433\n", false, 1},
    {"a statement after the flag's assignment runs",
     "INT r := 0; BOOL done := FALSE;\n"
     "WHILE NOT done DO IF r = 3 THEN done := TRUE; put int(r) ELSE r +:= 1 FI OD",
     "3", false, 0},
    {"a statement after the clause that sets the flag runs",
     "INT r := 0; BOOL done := FALSE;\n"
     "WHILE NOT done DO IF r = 3 THEN done := TRUE FI; r +:= 1; put int(r) OD",
     "1234", false, 0},
    {"a test that may fault is worked out again",
     "[1:3] INT a; FOR k TO 3 DO a[k] := k OD; INT i := 1; BOOL done := FALSE;\n"
     "WHILE a[i] > 0 ANDTH NOT done DO put int(i); i +:= 1; IF i = 4 THEN done := TRUE FI OD",
     "123", true, 0},
    {"a flag of an OREL",
     "INT i := 0; BOOL done := FALSE;\n"
     "WHILE NOT done OREL i < 3 DO i +:= 1; put int(i); IF i = 1 THEN done := TRUE FI OD",
     "123", false, 0},
    {"a part of a CASE clause",
     "INT r := 1; BOOL done := FALSE;\n"
     "WHILE NOT done DO CASE r IN r +:= 1, r +:= 1, done := TRUE OUT SKIP ESAC OD; show(r)",
     "3\n", false, 0},
    {"the flag of the loop around, set in an inner loop",
     "BOOL outer := TRUE;\n"
     "WHILE outer\n"
     "DO INT k := 0; BOOL inner := TRUE;\n"
     "   WHILE inner DO k +:= 1; IF k = 2 THEN inner := FALSE ELSE outer := FALSE FI OD;\n"
     "   put int(k) OD",
     "2", false, 1},
    {"a routine text in the body",
     "INT i := 0; BOOL done := FALSE;\n"
     "WHILE NOT done DO PROC stop = VOID: done := TRUE; i +:= 1; IF i = 2 THEN stop FI OD; show(i)",
     "2\n", false, 0},
    {"a variable of the program that the loop of a routine keeps",
     "INT steps := 0; BOOL done := FALSE;\n"
     "PROC run = VOID: WHILE NOT done DO steps +:= 1; IF steps = 3 THEN done := TRUE FI OD;\n"
     "run; show(steps)",
     "3\n", false, 1},
};

TEST(LeavingLoops, WhereAFlagEndsTheWayAndAsBeforeElsewhere) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Workbench bench;
    const Outcome translation = bench.translate_with_printing(c.body);
    ASSERT_EQ(translation.status, 0) << translation.err;
    const std::string translated = bench.read("p.c");
    // The way out ends the part of an IF, where a part of a CASE ends with a "break" of its own.
    const std::size_t leaves = occurrences(translated, "A68_TRUE;\nbreak;\n} ") +
                               occurrences(translated, "A68_FALSE;\nbreak;\n} ");
    EXPECT_EQ(leaves, static_cast<std::size_t>(c.leaves));
    for (const std::string& compiler : c_compilers()) {
      const Outcome build = bench.compile(compiler);
      ASSERT_EQ(build.status, 0) << build.err;
      const Outcome run = bench.run_program();
      EXPECT_EQ(run.out, c.out) << compiler;
      if (c.faults) {
        EXPECT_THAT(run.err, HasSubstr("Subscript out of bounds")) << compiler;
        EXPECT_NE(run.status, 0) << compiler;
      } else {
        EXPECT_EQ(run.status, 0) << compiler << run.err;
      }
    }
  }
}

}  // namespace
}  // namespace test
