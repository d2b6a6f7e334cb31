// The operators: what takes more than one fixed program to show. The rest is in operators/.

#include <gtest/gtest.h>

#include <regex>

#include "tests/programs/workbench.h"

namespace test {
namespace {

// Replaces every match of an ECMAScript regular expression. In the pattern a plain dollar sign
// would anchor at the end of the text, so callers escape it; in `by` a "$1" stands for the first
// group, which TextOfTheC uses to keep an identifier and drop its suffix.
std::string replaced(const std::string& text, const std::string& pattern, const std::string& by) {
  return std::regex_replace(text, std::regex(pattern), by);
}

// Zero or negative `times` gives an empty string. The callers repeat pieces that hold a line
// break, so that a formula of thousands of operators spreads over as many short source lines.
std::string repeated(const std::string& text, int times) {
  std::string all;
  while (times-- > 0) all += text;
  return all;
}

Outcome translate(const Workbench& bench, const std::string& body, const std::string& options = "",
                  const std::string& uses = "") {
  bench.write("p.a68", "PROGRAM p CONTEXT VOID " + uses + "\nBEGIN\n" + body + "\nEND\nFINISH\n");
  return bench.quarvel(options + " p.a68");
}

// `body` is a table of cases, all of which must be right.
void expect_cases(const std::string& body, int count, const std::string& options = "") {
  const Workbench bench;
  // Both modules are translated in the bench before the program that says USE cases, and with the
  // same options as it. The ASSERT macros here return from this helper alone, which is why it
  // gives back nothing.
  for (const char* module : {"samples/printing.a68", "operators/cases.a68"}) {
    const std::string path = (source_dir() / "tests/programs" / module).string();
    ASSERT_EQ(bench.quarvel(options + " '" + path + "'").status, 0);
  }
  // The body must end in a semicolon, because "done" is joined straight onto it as the last unit
  // of the program.
  const Outcome translation = translate(bench, body + "done", options, "USE cases");
  ASSERT_EQ(translation.status, 0) << translation.err << translation.out;
  for (const std::string& compiler : c_compilers()) {
    const Outcome build = bench.compile(compiler + warnings_as_errors());
    ASSERT_EQ(build.status, 0) << compiler << "\n" << build.err;
    // The whole output must be the line with the count, so a table that lost or gained a case
    // fails just as one that printed anything else.
    EXPECT_EQ(bench.run_program().out, std::to_string(count) + " cases\n") << compiler;
  }
}

// Fills the shared table of cases for one length: "$" becomes the prefix of the mode, "&" the
// operators that lead back to the plain length, and "%" the width in bits. For LONG these are
// LONG, SHORTEN and 64; for the plain length the first two are empty and the signs just vanish.
// The closing semicolon lets tables be joined one after another.
std::string cases_of_length(const std::string& size, const std::string& to_plain, int width) {
  const std::string cases = read_file(source_dir() / "tests/programs/operators/every_length.txt");
  return replaced(replaced(replaced(cases, "\\$", size), "&", to_plain), "%",
                  std::to_string(width)) +
         ";\n";
}

// Must equal the number of cases in every_length.txt. A case added to that table is run once for
// each length, so the totals below, 4 * 115 = 460 and 3 * 115 = 345, follow from this one number.
constexpr int cases_per_length = 115;

// Four lengths of 8, 16, 32 and 64 bits. SHORT SHORT needs LENG twice to come back to the plain
// length, and LONG needs SHORTEN once.
TEST(Operators, WorkOnEveryLengthWhenShortMayBeDoubled) {
  expect_cases(cases_of_length("SHORT SHORT", "LENG LENG", 8) +
                   cases_of_length("SHORT", "LENG", 16) + cases_of_length("", "", 32) +
                   cases_of_length("LONG", "SHORTEN", 64),
               4 * cases_per_length);
}

// With -long the table is also tried for LONG LONG, which here has the same 64 bits as LONG but
// needs SHORTEN twice to reach the plain length.
TEST(Operators, WorkOnEveryLengthWhenLongMayBeDoubled) {
  expect_cases(cases_of_length("SHORT", "LENG", 16) + cases_of_length("LONG", "SHORTEN", 64) +
                   cases_of_length("LONG LONG", "SHORTEN SHORTEN", 64),
               3 * cases_per_length, "-long");
}

// C compilers refuse brackets nested a few hundred deep.
TEST(Operators, LongFormulasCompile) {
  // Three cases, whose values follow from the repetitions: 0 plus 2000 times 1 * 2 gives 4000; 301
  // minus signs are an odd number, so 1 becomes -1; and "ab" joined with 499 more makes 500
  // strings of 2 characters, whose upper bound is 1000. A changed repetition needs its value
  // changed with it.
  expect_cases(
      "INT one := 1; VECTOR [] CHAR ab = \"ab\";\n"
      "0" +
          repeated(" + one * 2\n", 2000) + "GIVES 4000;\n" + repeated("-\n", 301) +
          "one GIVES -1;\n" + "UPB (ab" + repeated(" + ab\n", 499) + ") GIVES 1000;\n",
      3);
}

// The formula has 200000 operators of one priority, so its tree leans to one side and is that
// deep. A translator that called itself once for each level would run out of stack. Only the
// translation is tried; the C is neither built nor run.
TEST(Operators, AHugeFormulaNeedsNoDeepStack) {
  const Workbench bench;
  bench.write("p.a68", "PROGRAM p CONTEXT VOID BEGIN INT i := 1; i := 0" +
                           repeated(" + i\n", 200000) + "END FINISH\n");
  EXPECT_EQ(bench.quarvel("p.a68").status, 0);
}

// All the faulting units are parts of one CASE clause, so that one translation and one build serve
// them all. The program reads a letter and takes the part of that number: "a" gives 1, "b" gives
// 2, and so to "m" for the thirteenth. As `n` is 0 when a part runs, `n LWB m` asks for dimension
// 0 and `2 ** (n - 1)` for the power -1.
TEST(Operators, RunTimeFaults) {
  const char* const subscript = "Subscript out of bounds";
  // clang-format off
  const std::vector<std::pair<std::string, std::string>> faults = {
      {"n := v[0]",             subscript},
      {"n := m[1, 3]",          subscript},
      {"n := UPB m[99, ]",      subscript},
      {"n := 3 UPB m",          subscript},
      {"n := n LWB m",          subscript},
      {"n := ABS (33 ELEM 2r1)", subscript},
      {"n := third(v)",         subscript},
      {"n := UPB v[0:1]",       "Vector trimscript out of bounds"},
      {"n := UPB v[1:3 AT 2]",  "Vector(to row) trimscript out of bounds"},
      {"n := UPB m[1, 2:3]",    "Row trimscript out of bounds"},
      {"m[1, ] := (1, 2, 3)",   "ASSIGN2: bounds do not match in [] assignment"},
      {"n := 2 ** (n - 1)",     "negative power"},
      {"n := ABS ((w[3] AND 2r1) = 2r10)", subscript},
  };
  // clang-format on
  std::string body = R"(PROC INT getchar = ALIEN "getchar" "#include <stdio.h>";
                        PROC third = (STRAIGHT INT s) INT: s[3];
                        INT n := 0; VECTOR [2] INT v; [2, 2] INT m; [2] BITS w;
                        CASE getchar - ABS "a" + 1 IN )";
  // Each unit brings the comma after it, so the list needs one more part, which the SKIP before
  // ESAC gives.
  for (const auto& [unit, message] : faults) body += unit + ",\n";

  const Workbench bench;
  ASSERT_EQ(translate(bench, body + "SKIP ESAC").status, 0);
  ASSERT_EQ(bench.compile(c_compilers().back()).status, 0);
  // Steps along with the table, in the order in which the parts were written above. The exec puts
  // the program in the place of the shell, so that no message of the shell about the abort joins
  // the error text, which is compared whole.
  char choice = 'a';
  for (const auto& [unit, message] : faults)
    EXPECT_EQ(bench.run("exec ./program", std::string(1, choice++)).err,
              "Run time fault (aborting):\n" + message + "\n")
        << unit;
}

// Each program draws one expected message. Status 0 marks those that are only warned about, and
// status 1 those that are refused.
TEST(Operators, Diagnostics) {
  struct Case {
    std::string body;
    int status;
    // A part of the message that may stand anywhere in what the translator writes, on either
    // stream.
    std::string said;
  };
  const std::string three = "OPERATORS - Only 3 dimensions supported";
  // clang-format off
  const Case cases[] = {
      {"INT i := 0; i = 1; SKIP",                         0, "(308)"},
      {"PROC p = (INT i) VOID: SKIP; p; SKIP",            0, "(309)"},
      {"INT i := 0; i; SKIP",                             0, "(310)"},
      {"INT i := 0; i + 1; SKIP",                         0, "(310)"},
      {"BITS b := 4r10000000000000000; SKIP",             1, "(301)"},
      {"SHORT BITS b := SHORT 4r100000000; SKIP",         1, "(301)"},
      {"BITS b := 16r10000000000000000; SKIP",            1, "(301)"},
      {"INT i := 100000000000000000000; SKIP",            1, "(302)"},
      {"OP (INT) INT X = BIOP 4000; INT i := 1 + ABS X 1; SKIP", 1, "(213) BIOP 4000 not implemented"},
      {"OP (INT) INT X = BIOP 288; INT i := X 1; SKIP",   1, "(213) BIOP 288 not implemented"},
      {"OP (INT, INT) INT * = BIOP 1001; INT i := 1 * 1; SKIP", 1, "(213) BIOP 1001 not implemented"},
      {"INT k = BIOP 5; INT y := k; SKIP",                1, "(213) BIOP 5 not implemented"},
      {"OP (INT) INT X = BIOP 5001; INT i := X 1; SKIP",  1, "(214)"},
      {"OP (COMPL) INT X = BIOP 9999; INT i := X (1 I 2); SKIP", 1, "(214)"},
      {"OP (REF INT) REAL X = BIOP 9999; INT i; REAL x := X i; SKIP", 1, "(214)"},
      {"OP (INT, INT) INT * = BIOP 5; INT i := 1 * 1; SKIP", 1, "(214) Operand MODE not supported by BIOP 5"},
      {"OP (INT, INT) COMPL * = BIOP 2; COMPL z := 1 * 1; SKIP", 1, "(214)"},
      {"OP (INT, INT) INT * = BIOP 337; INT i := 1 * 1; SKIP", 1, "(214)"},
      {"OP (BOOL, BOOL) COMPL * = BIOP 65; COMPL z := TRUE * TRUE; SKIP", 1, "(214)"},
      {"OP (INT) INT X = BIOP 34; INT i := X 1; SKIP",    1, "(214)"},
      {"OP (INT) VOID X = BIOP 99; X 1; SKIP",            1, "(214)"},
      {"OP (INT) VOID X = BIOP 2001; X 1; SKIP",          1, "(214)"},
      {"OP (INT, INT) INT * = BIOP 7; INT i := 1 * 1; SKIP", 1, "(214) Operand MODE not supported by BIOP 7"},
      {"OP (INT) INT X = BIOP 193; INT i := X 1; SKIP",   1, "(214) Operand MODE not supported by BIOP 193"},
      {"PRIO X = 5; OP ([] INT, INT) INT X = BIOP 513; [] INT r = (1, 2); INT i := r X 1; SKIP", 1, "(213) BIOP 513 not implemented"},
      {"OP (INT) VOID X = BIOP 1; INT j := 3; X j; SKIP", 1, "(214) Operand MODE not supported by BIOP 1"},
      {"OP (STRUCT 4 CHAR) VOID X = BIOP 5001; X 16r\"01 01 01 01\"; SKIP", 1, "(214) Operand MODE not supported by BIOP 5001"},
      {"INT i; " + repeated("i :=\n", 50000) + "0",       1, "(207)"},
      {"PROC VOID p := GOTO l; l: SKIP",                  1, "(900)"},
      {"[2, 2, 2, 2] INT a; SKIP",                        1, three},
      {"[,,,] INT a = 1; SKIP",                           1, three},
      {"PROC p = ([,,,] INT a) INT: a[1, 1, 1, 1]; SKIP", 1, three},
      {"[2] COMPL z; [] REAL x = re OF z; SKIP",          1, "select: []struct not implemented"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A new bench for each case, so that the p.c of an accepted program cannot be taken for that
    // of a refused one.
    const Workbench bench;
    const Outcome outcome = translate(bench, c.body);
    const std::string said = outcome.err + outcome.out;
    EXPECT_EQ(outcome.status, c.status) << c.body;
    // C is written exactly when the program is accepted: a warning must not hold it back, and an
    // error must leave none behind.
    EXPECT_EQ(bench.has("p.c"), c.status == 0) << c.body;
    EXPECT_NE(said.find(c.said), std::string::npos) << c.body << "\n" << said;
  }
}

// A BIOP may give the number of any version of a standard operator to operands and a result of any
// modes. The translator refuses what no C of that operator fits, and never fails itself; what it
// accepts compiles. Each shape declares the operator X and applies it, once for each number.
TEST(Operators, EveryBiopIsRefusedOrCompiles) {
  // clang-format off
  const std::pair<std::string, std::string> shapes[] = {
      {"(INT, INT) INT",                "INT j := 3; INT i := j X j"},
      {"(REAL, REAL) REAL",             "REAL y := 3.0; REAL x := y X y"},
      {"(BOOL, BOOL) BOOL",             "BOOL c := TRUE; BOOL b := c X c"},
      {"(COMPL, COMPL) COMPL",          "COMPL w := 1 I 2; COMPL z := w X w"},
      {"(BITS, BITS) BITS",             "BITS c := 2r1; BITS b := c X c"},
      {"(CHAR, INT) BOOL",              "CHAR c := \"a\"; BOOL b := c X 1"},
      {"(REF INT, INT) REF INT",        "INT j := 0; REF INT i = j X 1"},
      {"([] INT, [] INT) BOOL",         "[] INT r = (1, 2); BOOL b := r X r"},
      {"([] CHAR, [] CHAR) [] CHAR",    "[] CHAR s = \"ab\"; [] CHAR t = s X s"},
      {"(LONG INT, INT) VOID",          "LONG INT j := LENG 3; j X 1"},
      {"(INT) INT",                     "INT j := 3; INT i := X j"},
      {"(INT) VOID",                    "INT j := 3; X j"},
      {"([] INT) VOID",                 "[] INT r = (1, 2); X r"},
      {"(STRUCT 4 CHAR) VOID",          "X 16r\"01 01 01 01\""},
      {"(REAL) REAL",                   "REAL y := 3.0; REAL x := X y"},
      {"(BOOL) BOOL",                   "BOOL c := TRUE; BOOL b := X c"},
      {"(CHAR) INT",                    "CHAR c := \"a\"; INT i := X c"},
      {"(COMPL) COMPL",                 "COMPL w := 1 I 2; COMPL z := X w"},
      {"(LONG INT) LONG INT",           "LONG INT j := LENG 3; LONG INT i := X j"},
      {"(SHORT SHORT REAL) REAL",       "SHORT SHORT REAL y := SHORTEN SHORTEN 3.0; REAL x := X y"},
      {"([] INT) INT",                  "[] INT r = (1, 2); INT i := X r"},
      {"(REF INT) INT",                 "INT j; INT i := X j"},
  };
  // clang-format on
  // The numbers of every version of every operator, and of some beyond, and those of the BIOPs
  // that need no macro. A standard operator's number is its own times `versions`, and then the
  // version. The front end itself judges a BIOP of ANDTH or OREL, and after an error there the code
  // generator would not run.
  constexpr int versions = 16, operators = 40, andth = 4, orel = 5;
  std::vector<int> numbers = {99, 1000, 4000, 5001, 9999};
  // The ranges 64 to 79 and 80 to 95 are left out, which are 4 * 16 and 5 * 16 with their
  // versions. The number 99 is in the list above and comes again here, since 99 / 16 is 6; being
  // refused once takes out both.
  for (int n = 0; n < operators * versions; ++n)
    if (n / versions != andth && n / versions != orel) numbers.push_back(n);
  // The line of the first block: translate() writes PROGRAM and BEGIN before the body.
  constexpr int first_line = 3;

  // The first group is the line in p.a68, the second the message up to the end of its line.
  const std::regex diagnostic(R"re("p\.a68", line (\d+): ([^\n]*))re");
  for (const auto& [declaration, use] : shapes) {
    const auto source = [&](const std::vector<int>& chosen) {
      std::string body;
      for (int n : chosen)
        body += "BEGIN PRIO X = 5; OP " + declaration + " X = BIOP " + std::to_string(n) + "; " +
                use + "; SKIP END;\n";
      return body + "SKIP";
    };
    // Starts as the full list and loses each number that draws a diagnostic; what is left must
    // translate without an error and compile.
    std::vector<int> accepted = numbers;
    {
      const Workbench bench;
      const Outcome outcome = translate(bench, source(numbers));
      const std::string said = outcome.err + outcome.out;
      // Sought in the whole output, because the loop below sees only messages that name a line of
      // p.a68.
      EXPECT_EQ(said.find("(661)"), std::string::npos) << declaration << "\n" << said;
      for (auto m = std::sregex_iterator(said.begin(), said.end(), diagnostic);
           m != std::sregex_iterator(); ++m) {
        const std::string text = (*m)[2];
        EXPECT_TRUE(text.starts_with("ERROR (213)") || text.starts_with("ERROR (214)"))
            << declaration << "\n"
            << text;
        // The line indexes the full list, from which the program was written, and not the
        // shrinking one. Erasing by value lets one line draw several messages, and at() throws on
        // a line that belongs to no block.
        std::erase(accepted, numbers.at(std::stoi((*m)[1]) - first_line));
      }
    }
    // A shape may fit no number at all, and then there is nothing to build.
    if (accepted.empty()) continue;
    const Workbench bench;
    // The refused blocks are gone, so this program must pass as a whole; with an error left in it
    // no C would be written. The result is compiled by each compiler but not run.
    const Outcome translation = translate(bench, source(accepted));
    EXPECT_EQ(translation.status, 0) << declaration << "\n" << translation.err;
    if (translation.status != 0) continue;
    for (const std::string& compiler : c_compilers()) {
      const Outcome build = bench.compile(compiler + warnings_as_errors());
      EXPECT_EQ(build.status, 0) << declaration << ", " << compiler << "\n" << build.err;
    }
  }
}

// The text is what CODE inserts, BIOP macros and other run-time headers rely on. Here an
// identifier's unique name is left out, and every other unique name is "T".
TEST(Operators, TextOfTheC) {
  // clang-format off
  const std::pair<std::string, std::string> cases[] = {
      {"i := (i + 1) * 2",   "i = ((i+1)*2);"},
      {"x := i / 007",       "x = ((A68_REAL )i/(A68_REAL )7);"},
      {"i := ROUND x",       "i = A_ROUND(x,(A68_INT ));"},
      {"i := i MOD 7",       "i = A_MOD(i,T);"},
      {"i := 2 UPB m",       "i = T.dim[2 -1].upb;"},
      {"m[i, 1] +:= 1",      "T = 1 ;\nT = (&A_D2INDEX(T,i, T)) ;\n(*T)+=1;"},
      {"i := column[i]",     "i = A_R1INDEX(T,i);"},
      {"x := re OF z",       "x = (*(&((&z)->Re)));"},
      {"z := z / z",         "z = A_COMPL_DIVIDE(A68_COMPL ,A68_REAL ,z,z);"},
      {"i := UPB m[i, 2:3]", "A_R2TRIM(T,(T),i,A_RTSCRIPT(&(T.dim[0]),&((T).dim[1]),2,3,1))"},
      {"i := p(i)",          "i = A_CALLPROC(p,(i),(i,(p).nonlocals));"},
      {"u := i",             "u = A_UNITE(T,mode2,2,i);"},
      {"w := u",             "w = A_UTABUNITE(T,\"\\000\\003\\002\",u);"},
  };
  // clang-format on
  std::string body =
      "INT i; REAL x; COMPL z; [2, 2] INT m; [] INT column = m[, 1]; PROC (INT) INT p;\n"
      "UNION (REAL, INT) u; UNION (BOOL, INT, REAL) w;\n";
  // The units share one program and one set of declarations, so each must be valid after those
  // before it.
  for (const auto& [unit, text] : cases) body += unit + ";\n";

  const Workbench bench;
  ASSERT_EQ(translate(bench, body + "SKIP").status, 0);
  // Turns a name such as i_ABCDEFG into i, and a bare ABCDEFG into T. Different temporaries then
  // look alike, so the test holds the shape of the C and not which temporary stands where. Any
  // other word of exactly seven capitals would become T as well.
  const std::string c =
      replaced(replaced(bench.read("p.c"), "\\b([a-z]+)_[A-Z]{7}\\b", "$1"), "\\b[A-Z]{7}\\b", "T");
  for (const auto& [unit, text] : cases) EXPECT_NE(c.find(text), std::string::npos) << unit << c;
}

}  // namespace
}  // namespace test
