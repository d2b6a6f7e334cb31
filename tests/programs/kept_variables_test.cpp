// Variables of the program that a loop keeps in locals of its own: whatever could look at one while
// the loop runs finds it current, and a variable whose name is taken anywhere is never kept.

#include <gmock/gmock.h>

#include "tests/programs/workbench.h"

namespace test {
namespace {

struct Case {
  std::string name;
  std::string body;  // Between BEGIN and END, with printing and services used.
  std::string out;
  std::string err;  // What a fault prints on the standard error stream, if the program faults.
  int uses;         // The uses of kept variables in the C, in each copy of a loop.
};

// A procedure for the signal of abort, by which a fault ends the program.
const std::string on_faults =
    "PROC ([] INT, MSGPROC, MSGPROC) VOID set sigmsgproc =\n"
    "   ALIEN \"set_sigmsgproc\" \"#include <osif.h>\";\n"
    "set sigmsgproc(6, (MSGREF m, [] STR p) VOID: (show(steps); GOTO caught), report);\n";

const std::string subscript_fault = "Run time fault (aborting):\nSubscript out of bounds\n";

const Case cases[] = {
    {"a routine called in the loop reads it",
     "INT steps := 0; PROC look = VOID: put int(steps);\n"
     "PROC run = (INT n) VOID: FOR i TO n DO steps +:= 1; look OD;\n"
     "run(3); show(steps)",
     "1233\n", "", 1},
    {"a routine called in the loop changes it",
     "INT steps := 0; PROC twice = VOID: steps *:= 2;\n"
     "PROC run = (INT n) VOID: FOR i TO n DO steps +:= 1; twice OD;\n"
     "run(3); show(steps)",
     "14\n", "", 1},
    {"a procedure value called in the loop",
     "INT steps := 0; PROC (INT) VOID note := (INT i) VOID: put int(steps * 10 + i);\n"
     "PROC run = (INT n) VOID: FOR i TO n DO steps +:= 1; note(i) OD;\n"
     "run(3); show(steps)",
     "1122333\n", "", 1},
    {"a WHILE loop over a row that it reads and writes, as an interpreter's",
     "INT steps := 0; REAL sum := 0; BOOL odd := FALSE; CHAR last := \"a\";\n"
     "PROC run = ([] INT code, REF [] INT stack) VOID:\n"
     "   (INT pc := 1; WHILE pc <= UPB code DO steps +:= 1; stack[code[pc]] +:= pc;\n"
     "      sum +:= pc; odd := NOT odd; last := \"b\"; pc +:= 1 OD);\n"
     "[1:3] INT stack := (0, 0, 0); run((3, 1, 3, 2), stack);\n"
     "show(steps); show row(stack); show(ENTIER sum); tell(odd); say(last)",
     "4\n2 4 4\n10\nno\nb\n", "", 15},
    {"a subscript fault, whose signal's procedure reads it and leaves",
     "INT steps := 0;\n" + on_faults +
         "PROC run = ([] INT row) VOID: FOR i TO 5 DO steps +:= 1; INT x = row[i]; put int(x) OD;\n"
         "run((7, 8, 9)); say(\"not reached\");\n"
         "caught: show(steps)",
     "7894\n4\n", subscript_fault, 2},
    {"a fault of a choice without the part that is chosen",
     "INT steps := 0;\n" + on_faults +
         "PROC pick = (INT k) INT: (INT r := 0;\n"
         "   FOR i TO k DO steps +:= 1; r +:= CASE i IN 10, 20 ESAC OD; r);\n"
         "show(pick(2)); show(pick(4)); say(\"not reached\");\n"
         "caught: show(steps)",
     "30\n5\n5\n", "Run time fault (aborting):\nattempt to jump to missing ELSE/OUT clause\n", 1},
    {"a jump out of the loop, in its routine and out of it",
     "INT steps := 0;\n"
     "PROC run = (INT n) VOID: (FOR i TO n DO steps +:= 1; IF i = 2 THEN GOTO out FI OD;\n"
     "   say(\"not reached\"); out: show(steps));\n"
     "PROC leave = (INT n) VOID: FOR i TO n DO steps +:= 1; IF i = 3 THEN GOTO left FI OD;\n"
     "run(5); leave(5); say(\"not reached\");\n"
     "left: show(steps)",
     "2\n5\n", "", 2},
    {"an inner loop keeps, and the routine called around it finds it put back",
     "INT steps := 0; PROC look = VOID: put int(steps);\n"
     "PROC run = (INT n) VOID: FOR i TO n DO FOR j TO i DO steps +:= 1 OD; look OD;\n"
     "run(3); show(steps)",
     "1366\n", "", 1},
    {"a name of it taken before the loop, through which the loop changes it",
     "INT steps := 0; REF INT counter = steps;\n"
     "PROC run = (INT n) VOID: FOR i TO n DO steps +:= 1; counter +:= 10 OD;\n"
     "run(3); show(steps)",
     "33\n", "", 1},
    {"a row made of its name, whose element the loop changes",
     "INT steps := 0; REF [] INT counter = steps;\n"
     "PROC run = (INT n) VOID: FOR i TO n DO steps +:= 1; counter[1] +:= 10 OD;\n"
     "run(3); show(steps)",
     "33\n", "", 2},
    {"a row made of its name after the routine, and given to it in a variable",
     "INT steps := 0; REF [] INT counter := LOC [1:1] INT;\n"
     "PROC run = (INT n) VOID: FOR i TO n DO steps +:= 1; counter[1] +:= 10 OD;\n"
     "counter := steps; run(3); show(steps)",
     "33\n", "", 1},
    {"a name of it given to a routine that the loop calls",
     "INT steps := 0; PROC bump = (REF INT v) VOID: v +:= 10;\n"
     "PROC run = (INT n) VOID: FOR i TO n DO steps +:= 1; bump(steps) OD;\n"
     "run(3); show(steps)",
     "33\n", "", 0},
    {"a loop of the program itself keeps nothing",
     "INT steps := 0; PROC look = VOID: put int(steps);\n"
     "FOR i TO 3 DO steps +:= 1; look OD; show(steps)",
     "1233\n", "", 0},
};

// Translates the body into p.c, and answers its C.
std::string translate(const Workbench& bench, const std::string& body) {
  for (const std::string module : {"printing", "services"}) {
    bench.write(module + ".a68",
                read_file(source_dir() / "tests/programs" /
                          (module == "printing" ? "samples" : "osif") / (module + ".a68")));
    EXPECT_EQ(bench.quarvel(module + ".a68").status, 0);
  }
  bench.write("p.a68",
              "PROGRAM p CONTEXT VOID USE printing, services\nBEGIN\n" + body + "\nEND\nFINISH\n");
  const Outcome translation = bench.quarvel("p.a68");
  EXPECT_EQ(translation.status, 0) << translation.err;
  return bench.read("p.c");
}

TEST(KeptVariables, AreCurrentWhereverAnythingElseCouldLook) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Workbench bench;
    EXPECT_EQ(occurrences(translate(bench, c.body), "A_KEPT("), static_cast<std::size_t>(c.uses));
    for (const std::string& compiler : c_compilers()) {
      const Outcome build = bench.compile(compiler + warnings_as_errors(), true);
      ASSERT_EQ(build.status, 0) << build.err;
      const Outcome run = bench.run_program();
      EXPECT_EQ(run.out, c.out) << compiler;
      EXPECT_EQ(run.err, c.err) << compiler;
      EXPECT_EQ(run.status, 0) << compiler;
    }
  }
}

}  // namespace
}  // namespace test
