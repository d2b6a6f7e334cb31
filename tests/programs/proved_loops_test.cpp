// Counted loops whose subscripts are tested once, before the loop: which loops get the untested
// copy, and that every loop still faults on the turn where a subscript leaves its bounds, after the
// same output, whichever copy runs.

#include <gmock/gmock.h>

#include <algorithm>

#include "tests/programs/workbench.h"

namespace test {
namespace {

using testing::HasSubstr;

// One program with what is expected of both its text and its run. The text is checked by counting
// two macros in the C, the run by the output and the way the program ends, so a case fails if a
// loop is proved that should not be, and also if a proof is lost while the answers stay right.
struct Case {
  std::string name;
  // Many bodies print the counter, or the variable that they step, before the subscript that may
  // fault. The last digits of the output then tell on which turn the fault came.
  std::string body;  // Between BEGIN and END, with printing used.
  // All that is printed, up to the fault where there is one. With `put int` the numbers follow
  // each other without a space, so "15913" is 1, 5, 9 and 13; `show` ends its number with a new
  // line.
  std::string out;
  // Tells how the run must end, apart from which copy of the loop ran: a subscript out of bounds
  // is reported the same way by the tested copy and by a loop that was never copied.
  bool faults;  // With "Subscript out of bounds".
  // Loops and nests written with a test before them. A nest whose rows have constant bounds, and
  // whose ranges and subscripts are constants, is decided as it is translated and written once.
  int proved;
  // Left out where it is 0, so that a case without it still demands that no row is kept.
  int kept = 0;  // Rows that the untested copies keep on each turn, where the body may collect.
};

// The cases come in groups: counted loops, WHILE loops, WHILE loops whose inner loops do the
// stepping, and nests. In the first, the sum of (i - 1) * (i + 1) for i from 1 to 8 is 204 - 8 =
// 196. A limit alone does not settle a fault: BY 4 TO 11 stops at 9 and keeps to [1:9], while BY 4
// TO 14 reaches 13 and faults there, after "15913". The same pair comes with constants, where
// `proved` is 0 because the translator decides, and with the step in a variable, where one test is
// left to the run.
const Case cases[] = {
    {"counter plus and minus constants",
     "[0:9] INT a; FOR i FROM 0 TO 9 DO a[i] := i OD;"
     "INT s := 0; FOR i TO 8 DO s +:= a[i - 1] * a[i + 1] OD; show(s)",
     "196\n", false, 0},
    {"faults on the last turn", "[1:5] INT a; FOR i TO 5 DO put int(i); a[i + 1] := i OD", "12345",
     true, 0},
    {"an empty range tests nothing",
     "[1:3] INT a; FOR i FROM 5 TO 4 DO a[i + 100] := 1 OD;\nsay(\"empty\")", "empty\n", false, 0},
    {"BY more than one, whose last turn is the limit",
     "[1:9] INT a; FOR i BY 4 TO 9 DO put int(i); a[i + 1] := 0 OD", "159", true, 0},
    {"BY more than one, whose last turn falls short of the limit",
     "[1:9] INT a; FOR i BY 4 TO 11 DO a[i] := i; put int(a[i]) OD", "159", false, 0, 1},
    {"BY negative", "[0:9] INT a; FOR i FROM 8 BY -4 TO 0 DO put int(i); a[i - 1] := 0 OD", "840",
     true, 0},
    {"BY negative, whose last turn falls short of the limit",
     "[1:9] INT a; FOR i FROM 9 BY -4 TO -2 DO a[i] := i; put int(a[i]) OD", "951", false, 0, 1},
    {"BY more than one, past the bounds before the limit",
     "[1:9] INT a; FOR i BY 4 TO 14 DO put int(i); a[i] := 0 OD", "15913", true, 0},
    {"BY a variable, whose last turn falls short of a limit past the bounds",
     "[1:9] INT a; INT s := 4; FOR i BY s TO 11 DO a[i] := i; put int(a[i]) OD", "159", false, 1,
     1},
    {"BY a variable, past the bounds before the limit",
     "[1:9] INT a; INT s := 4; FOR i BY s TO 14 DO put int(i); a[i] := 0 OD", "15913", true, 1, 1},
    {"BY more than one, up to a limit past the bounds by the largest INT",
     "[1:6] INT a; FOR i FROM 2147483640 BY 5 TO 2147483647 DO a[i - 2147483639] := 1;\n"
     "put int(i - 2147483639) OD",
     "16", false, 0, 1},
    {"BY less than -1, down to a limit past the bounds by the least INT",
     "[1:6] INT a; FOR i FROM -2147483642 BY -5 TO -2147483647 - 1 DO\n"
     "a[i + 2147483647 + 1] := 1; put int(i + 2147483647 + 1) OD",
     "61", false, 0, 1},
    {"BY 0 stays on its first value",
     "[1:2] INT a; INT n := 0; FOR i FROM 2 BY 0 TO 1 WHILE (n +:= 1) < 4 DO a[i] := n OD;"
     "show(a[2])",
     "3\n", false, 0},
    {"up to the largest INT",
     "[1:3] INT a; FOR i FROM 2147483645 BY 2 TO 2147483647 DO a[i - 2147483644] := 7;\n"
     "put int(a[i - 2147483644]) OD",
     "77", false, 0, 1},
    {"past the largest INT on the last turn",
     "[1:2] INT a; FOR i FROM 2147483646 TO 2147483647 DO put int(i - 2147483640);"
     "a[i - 2147483644] := 1 OD",
     "67", true, 0},
    {"down to the least INT",
     "[1:2] INT a; FOR i FROM -2147483647 BY -1 TO -2147483647 - 1 DO a[i + 2147483647 + 2] := 1;\n"
     "put int(a[i + 2147483647 + 2]) OD",
     "11", false, 0, 1},
    {"a 2-D table filled in a routine",
     "PROC table = (INT m, n) INT: ([0:m, 0:n] INT d; FOR i FROM 0 TO m DO d[i, 0] := i OD;\n"
     "FOR j FROM 0 TO n DO d[0, j] := j OD;\n"
     "FOR i TO m DO FOR j TO n DO d[i, j] := d[i - 1, j - 1] + d[i - 1, j] + d[i, j - 1] OD OD;"
     "\nd[m, n]); show(table(3, 4))",
     "147\n", false, 3},
    {"a 3-D stencil that faults on its last turn",
     "[0:3, 0:3, 0:3] INT c; FOR i FROM 0 TO 3 DO FOR j FROM 0 TO 3 DO FOR k FROM 0 TO 3"
     " DO c[i, j, k] := i + j + k OD OD OD;\n"
     "FOR k TO 3 DO put int(c[1, 2, k - 1] + c[2, 1, k]); c[1, 1, k + 1] := 0 OD",
     "7911", true, 0},
    {"a FLEX row given another row in the loop",
     "FLEX [1:4] INT f := (1, 2, 3, 4);\n"
     "FOR i TO 4 DO IF i = 2 THEN f := (10, 20) FI; put int(f[i]) OD",
     "120", true, 0},
    {"a row reassigned through a REF in a routine that the loop calls",
     "[1:5] INT big := (1, 2, 3, 4, 5); [1:2] INT small := (7, 8); REF [] INT r := big;\n"
     "PROC shrink = VOID: r := small; FOR i TO 4 DO IF i = 2 THEN shrink FI; put int(r[i]) OD",
     "18", true, 0},
    {"a routine that assigns to the row's elements",
     "[1:3] INT a := (1, 2, 3); PROC double = VOID: FOR k TO 3 DO a[k] *:= 2 OD;"
     "FOR i TO 3 DO double; put int(a[i]) OD",
     "2824", false, 0, 1},
    {"a row declared in the body", "FOR i TO 3 DO [1:i] INT t; t[i] := i; put int(t[i]) OD", "123",
     false, 0},
    {"a subscript that the body changes",
     "[1:5] INT a := (1, 2, 3, 4, 5); INT k := 0; FOR i TO 3 DO k +:= 2; put int(a[k]) OD", "24",
     true, 0},
    {"a value fixed in the enclosing loop",
     "[1:6, 1:2] INT b; FOR i TO 6 DO FOR j TO 2 DO b[i, j] := i * j OD OD;\n"
     "FOR i TO 3 DO INT m = i * 2; FOR j TO 2 DO put int(b[m, j]) OD OD",
     "2448612", false, 1, 1},
    {"labels and exits in the body",
     "[1:3] INT a := (4, 5, 6); FOR i TO 3 DO INT x = (a[i] EXIT skipped: 0); put int(x) OD;\n"
     "FOR i TO 3 DO SKIP; next: put int(a[i]) OD",
     "456456", false, 0},
    {"a counter taken from a fixed value, as in a flip, that faults on the last turn",
     "[1:5] INT p := (1, 2, 3, 4, 5); INT k = 5;\n"
     "FOR i TO k DO put int(p[k - i + 1]); p[k - i] := 0 OD",
     "50000", true, 1, 1},
    {"a fixed value plus and minus the counter, that faults on the last turn of a later call",
     "PROC diagonals = (INT r) VOID: ([2:8] INT up; [-3:4] INT down;\n"
     "FOR c TO 4 DO up[r + c] := c; down[r - c] := -c; put int(up[r + c] + down[r - c]) OD);\n"
     "diagonals(4); diagonals(5)",
     "0000000", true, 1, 2},
    {"the counter less a fixed value, and the negated counter plus a constant",
     "[1:6] INT a := (1, 2, 3, 4, 5, 6); INT m = 2;\n"
     "FOR i FROM 3 TO 6 DO put int(a[i - m] - a[-i + 7]) OD; FOR i TO 3 DO put int(a[m - i]) OD",
     "-3-1131", true, 2, 2},
    {"the negated counter of a loop that counts down, that faults on the last turn",
     "[1:5] INT a; FOR i FROM 4 BY -1 TO -1 DO put int(i + 1); a[5 - i] := i OD", "543210", true,
     0},
    {"BY a fixed value, in a loop that calls nothing",
     "[1:9] INT a; INT s = 2; FOR i BY s TO 9 DO a[i] := i OD; show(a[9])", "9\n", false, 1},

    // WHILE loops, whose subscripts hang on the variables that they step.
    {"a variable stepped up to its bound",
     "[1:5] INT a; INT i := 1; WHILE i <= 5 DO a[i] := i; put int(a[i]); i +:= 1 OD", "12345",
     false, 1, 1},
    {"a bound past the row, that faults on the last turn",
     "[1:4] INT a; INT i := 1; WHILE i <= 5 DO put int(i); a[i] := 0; i +:= 1 OD", "12345", true, 1,
     1},
    {"a subscript after the step, that faults on the last turn",
     "[0:4] INT a; INT i := 0; WHILE i < 5 DO i +:= 1; put int(i); a[i] := i OD", "12345", true, 1,
     1},
    {"a variable stepped down, now and then twice, that the proof cannot hold to the row",
     "[2:6] INT a := (2, 3, 4, 5, 6); INT j := 6;\n"
     "WHILE j >= 2 DO IF ODD j THEN j -:= 1 FI; put int(a[j]); j -:= 1 OD",
     "642", false, 1, 1},
    {"a subscript of the test, which comes once more after the last turn",
     "[1:5] INT a := (1, 2, 3, 0, 5); INT i := 1;\n"
     "WHILE i <= 4 AND a[i] > 0 DO put int(a[i]); i +:= 1 OD; put int(i)",
     "1234", false, 1, 1},
    {"a subscript of the test past the row before a loop that has no turns",
     "[1:3] INT a := (1, 2, 3); INT i := 4; WHILE i <= 2 AND a[i] > 0 DO put int(i); i +:= 1 OD",
     "", true, 1, 1},
    {"a variable stepped down to its bound, past the row on the last turn",
     "[1:3] INT a; INT j := 3; WHILE j >= 0 DO put int(j); a[j] := 0; j -:= 1 OD", "3210", true, 1,
     1},
    {"a variable stepped up, negated in a subscript that leaves the row on the last turn",
     "[1:3] INT a; INT j := 1; WHILE j <= 4 DO put int(j); a[4 - j] := 0; j +:= 1 OD", "1234", true,
     1, 1},
    {"a variable without a bound, stepped on each turn that steps one with a bound",
     "[1:3] INT a := (7, 8, 9); [1:5] INT w; INT i := 1, k := 4;\n"
     "WHILE i <= 3 DO put int(i); w[k] := a[i]; i +:= 1; k +:= 1 OD",
     "123", true, 1, 2},
    {"a variable without a bound, stepped down, that faults on the last turn",
     "[0:3] INT a; INT i := 1, j := 2; WHILE i <= 2 DO put int(i); j -:= 1; i +:= 1; a[j - 1] := 0"
     " OD",
     "12", true, 1, 1},
    {"a variable that a routine called in the loop steps",
     "[1:2] INT a; INT i := 1; PROC jump = VOID: i +:= 1;\n"
     "WHILE i <= 2 DO put int(i); jump; a[i] := 0 OD",
     "12", true, 1, 1},
    {"a variable stepped through another name",
     "[1:2] INT a; INT i := 1; REF INT r = i; WHILE i <= 2 DO put int(i); r +:= 1; a[i] := 0 OD",
     "12", true, 1, 1},
    {"a variable declared in the body",
     "[1:3] INT a; INT i := 1; WHILE i <= 2 DO INT k := i + 2; put int(k); a[k] := 0; i +:= 1 OD",
     "34", true, 0},
    {"a step in a loop within the loop, past the bound on the first turn",
     "[1:2] INT a; INT i := 1; WHILE i <= 2 DO TO 2 DO i +:= 1 OD; put int(i); a[i] := 0 OD", "3",
     true, 1, 1},
    {"a merge, whose ANDTH bounds two variables and whose third, stepped on every turn, faults on"
     " the last",
     "[1:4] INT a := (1, 4, 6, 0), b := (2, 3, 7, 0); [1:4] INT w; INT i := 1, j := 1, k := 1;\n"
     "WHILE i <= 3 ANDTH j <= 3 DO IF a[i] < b[j] THEN w[k] := a[i]; i +:= 1\n"
     "ELSE w[k] := b[j]; j +:= 1 FI; put int(w[k]); k +:= 1 OD",
     "1234", true, 1, 3},
    {"a merge that fits, chosen by CASE",
     "[1:3] INT a := (1, 4, 6), b := (2, 3, 7); [1:6] INT w; INT i := 1, j := 1, k := 1;\n"
     "WHILE i <= 3 ANDTH j <= 3 DO INT c = (a[i] < b[j] | 1 | 2);\n"
     "w[k] := (c = 1 | a[i] | b[j]); CASE c IN i +:= 1 OUT j +:= 1 ESAC; k +:= 1 OD;\n"
     "FOR m TO k - 1 DO put int(w[m]) OD",
     "12346", false, 2, 1},
    {"a step in a loop within the loop, taken more times than one step would leave in the row",
     "[1:3] INT a; INT i := 1; WHILE i <= 2 DO TO 3 DO i +:= 1 OD; put int(i); a[i] := 0 OD", "4",
     true, 1, 1},
    {"an OREL, which sets no bounds",
     "[1:2] INT a; INT i := 1, j := 3; WHILE i <= 2 OREL j <= 6 DO put int(i); a[i] := 0;"
     " i +:= 1; j +:= 1 OD",
     "123", true, 0},
    {"a step that a choice without an ELSE may leave out, next to a variable without a bound",
     "[1:4] INT w; INT i := 1, k := 1;\n"
     "WHILE i <= 3 DO IF ODD k THEN i +:= 1 FI; put int(k); w[k] := 0; k +:= 1 OD",
     "12345", true, 0},
    {"a routine given a column, whose stride is not 1, and a row, whose stride is",
     "PROC total = (REF [] INT v) INT: (INT s := 0, i := LWB v;\n"
     "WHILE i <= UPB v DO s +:= v[i]; i +:= 1 OD; s);\n"
     "[1:3, 1:2] INT m := ((1, 2), (3, 4), (5, 6)); put int(total(m[, 2])); put int(total(m[2, ]))",
     "127", false, 1},
    {"a routine that merges rows whose lower bounds are not 1, reached from their origins",
     "PROC merge = (REF [] INT a, b, w) VOID: (INT i := LWB a, j := LWB b, k := LWB w;\n"
     "WHILE i < UPB a ANDTH j < UPB b DO IF a[i] < b[j] THEN w[k] := a[i]; i +:= 1\n"
     "ELSE w[k] := b[j]; j +:= 1 FI; put int(w[k]); k +:= 1 OD);\n"
     "[0:3] INT a := (1, 4, 6, 9); [-3:0] INT b := (2, 3, 7, 8); [5:12] INT w;\n"
     "merge(a, b, w); put int(w[5]); put int(w[9])",
     "1234616", false, 1, 6},
    {"an ANDTH whose right operand is a closed clause, whose first unit sets no bound",
     "[1:2] INT a; INT i := 1, j := 1;\n"
     "WHILE i <= 5 ANDTH (j <= 1; TRUE) DO put int(j); a[j] := 0; j +:= 1; i +:= 1 OD",
     "123", true, 0},
    {"a merge to the ends of its rows, that reads past one of them on the last turn",
     "[1:3] INT a := (1, 4, 6), b := (2, 3, 5); [1:6] INT w; INT i := 1, j := 1, k := 1;\n"
     "WHILE i <= 3 ANDTH j <= 4 DO IF a[i] < b[j] THEN w[k] := a[i]; i +:= 1\n"
     "ELSE w[k] := b[j]; j +:= 1 FI; put int(w[k]); k +:= 1 OD",
     "12345", true, 1, 3},
    {"a merge to the ends of its rows, that reads before one of them on the first turn",
     "[1:3] INT a := (1, 4, 6), b := (2, 3, 5); [1:6] INT w; INT i := 1, j := 0, k := 1;\n"
     "WHILE i <= 3 ANDTH j <= 3 DO IF a[i] < b[j] THEN w[k] := a[i]; i +:= 1\n"
     "ELSE w[k] := b[j]; j +:= 1 FI; put int(w[k]); k +:= 1 OD",
     "", true, 1, 3},
    {"a step before a subscript in its part of a choice, past the row on the last turn",
     "[1:3] INT b := (5, 6, 7); INT j := 1;\n"
     "WHILE j <= 3 DO IF ODD j THEN j +:= 1; put int(b[j]) ELSE j +:= 1 FI OD",
     "6", true, 1, 1},
    {"a step before a subscript in its part of a choice, past the row on the first turn",
     "[1:3] INT b := (5, 6, 7); INT j := 3;\n"
     "WHILE j <= 3 DO IF ODD j THEN j +:= 1; put int(b[j]) ELSE j +:= 1 FI OD",
     "", true, 1, 1},
    {"a step in one part of a choice, before a subscript after it, past the row on the last turn",
     "[1:3] INT b := (5, 6, 7); INT j := 1;\n"
     "WHILE j <= 3 DO IF ODD j THEN j +:= 1 FI; put int(b[j]); j +:= 1 OD",
     "6", true, 1, 1},
    {"a step in one part of a choice, before a subscript after it, past the row on the first turn",
     "[1:3] INT b := (5, 6, 7); INT j := 3;\n"
     "WHILE j <= 3 DO IF ODD j THEN j +:= 1 FI; put int(b[j]); j +:= 1 OD",
     "", true, 1, 1},
    {"a step in a choice within a part of another, before a subscript of that part",
     "[1:3] INT b := (5, 6, 7); INT j := 1, n := 0;\n"
     "WHILE j <= 3 DO IF n < 9 THEN IF ODD j THEN j +:= 1 FI; put int(b[j]) FI; n +:= 1; j +:= 1"
     " OD",
     "6", true, 1, 1},
    {"a choice within a formula, whose step comes before the formula's subscript",
     "[1:3] INT b := (5, 6, 7); INT j := 1;\n"
     "WHILE j <= 3 DO put int(IF ODD j THEN j +:= 1; 0 ELSE 0 FI + b[j]); j +:= 1 OD",
     "6", true, 1, 1},

    // WHILE loops whose inner loops step their variables, each only one way, as a partition's do.
    {"a partition of a row and of a column, which fits",
     "PROC partition = (REF [] INT r) VOID: (INT pivot = r[(LWB r + UPB r) OVER 2];\n"
     "INT i := LWB r, j := UPB r; WHILE i <= j DO WHILE r[i] < pivot DO i +:= 1 OD;\n"
     "WHILE r[j] > pivot DO j -:= 1 OD;\n"
     "IF i <= j THEN INT t = r[i]; r[i] := r[j]; r[j] := t; i +:= 1; j -:= 1 FI OD;\n"
     "put int(i); put int(j));\n"
     "[1:6] INT a := (5, 3, 8, 1, 9, 2); partition(a); FOR k TO 6 DO put int(a[k]) OD;\n"
     "[1:5, 1:2] INT m := ((4, 0), (9, 0), (1, 0), (7, 0), (3, 0)); partition(m[, 1]);\n"
     "FOR k TO 5 DO put int(m[k, 1]) OD",
     "545321982119473", false, 1, 2},
    {"an inner loop that rises past the row on the first turn",
     "[1:3] INT a := (1, 2, 3); INT i := 1, j := 3;\n"
     "WHILE i <= j DO WHILE a[i] < 9 DO put int(a[i]); i +:= 1 OD; j -:= 1 OD",
     "123", true, 1, 1},
    {"an inner loop that falls past the row on the last turn",
     "[1:3] INT a := (9, 6, 9); INT i := 1, j := 3;\n"
     "WHILE i <= 2 DO put int(i); WHILE a[j] > 12 - 4 * i DO j -:= 1 OD; i +:= 1 OD",
     "12", true, 1, 1},
    {"an inner loop that starts outside the row",
     "[1:3] INT a := (1, 2, 3); INT i := 0, n := 0;\n"
     "WHILE n < 2 DO put int(n); WHILE a[i] < 3 DO i +:= 1 OD; n +:= 1 OD",
     "0", true, 1, 1},
    {"a subscript after the inner loop that leaves the row on the last turn",
     "[1:4] INT a := (1, 2, 3, 4); INT i := 1, n := 0;\n"
     "WHILE n < 2 DO n +:= 1; WHILE a[i] < 2 * n DO i +:= 1 OD; put int(i); a[i + 2] := 9 OD",
     "24", true, 1, 1},
    {"a vector reached from its end by a rising variable, past its start on the last turn",
     "[4] INT v := (4, 3, 2, 1); INT i := 1, n := 0;\n"
     "WHILE n < 4 DO n +:= 1; WHILE v[5 - i] < n + 1 DO i +:= 1 OD; put int(i) OD",
     "234", true, 1, 1},
    {"an inner loop that keeps a variable of the program, past the row on the last turn",
     "INT steps := 0; PROC scan = (REF [] INT r, INT from) INT: (INT i := from, n := 0;\n"
     "WHILE n < 2 DO n +:= 1; put int(steps); WHILE r[i] < 5 DO steps +:= 1; i +:= 1 OD;"
     " i +:= 1 OD; i);\n"
     "[1:4] INT a := (1, 7, 2, 3); put int(scan(a, 1)); put int(steps)",
     "01", true, 1, 2},

    // Nests of counted loops.
    {"a nest tested once, that faults where a subscript it cannot prove leaves its bounds",
     "[1:3, 1:4] INT a; [1:11] INT flat; INT k := 0;\n"
     "FOR i TO 3 DO FOR j TO 4 DO a[i, j] := j; put int(a[i, j]); flat[k +:= 1] := 0 OD OD",
     "123412341234", true, 0, 2},
    {"a subscript that leaves its bounds on the last inner turn of the last outer turn",
     "[1:3, 1:4] INT a;\n"
     "FOR i TO 3 DO FOR j TO 4 DO put int(j); IF i = 3 THEN a[i, j + 1] := 0 ELSE a[i, j] := 0 FI"
     " OD OD",
     "123412341234", true, 0},
    {"three loops, stepping down and up, whose innermost faults on its last turn",
     "[0:9, 0:9, 0:9] INT g;\n"
     "FOR i FROM 9 BY -3 TO 0 DO FOR j TO 2 DO FOR k BY 4 TO 9 DO put int(k); g[i, j, k + 1] := 0"
     " OD OD OD",
     "159", true, 0},
    {"an empty inner range tests nothing",
     "[1:3] INT a; FOR i TO 3 DO FOR j FROM 5 TO 4 DO a[j + 100] := 1 OD; a[i] := i OD;\n"
     "FOR i TO 3 DO put int(a[i]) OD",
     "123", false, 0, 1},
    {"an inner limit that depends on the outer counter",
     "[1:4, 1:3] INT t; FOR i TO 4 DO FOR j TO i DO put int(j); t[i, j] := 0 OD OD", "1121231234",
     true, 1, 1},
    {"a row whose elements the outer loop changes between inner loops",
     "[1:3] INT a := (1, 2, 3);\n"
     "FOR i TO 2 DO FOR j TO 3 DO put int(a[j]) OD; a := (7, 8, 9); FOR j TO 3 DO a[j] +:= j OD"
     " OD",
     "12381012", false, 0, 2},
    {"a row that the outer loop replaces between inner loops",
     "[1:4] INT big := (1, 2, 3, 4); [1:2] INT small := (7, 8); REF [] INT r := big;\n"
     "FOR i TO 2 DO FOR j TO 4 DO put int(r[j]) OD; r := small OD",
     "123478", true, 0},
    {"a row declared in the outer loop's body",
     "FOR i TO 3 DO [1:i] INT t; FOR j TO 2 DO t[j] := j; put int(t[j]) OD OD", "1", true, 1, 1},
    {"an inner loop that cannot join the nest, after one that has",
     "[1:3, 1:3] INT m; INT k := 3; FOR i TO 3 DO FOR j TO 3 DO m[i, j] := i + j OD;\n"
     "FOR j TO k DO put int(m[i, j]) OD OD",
     "234345456", false, 1, 2},
    {"an outer subscript that faults on the last turn, around an inner loop that cannot join",
     "[1:5] INT a; FOR i TO 6 DO put int(i); FOR j FROM 2 * i BY i TO 5 DO a[j] := 0 OD;"
     " a[i] := i OD",
     "123456", true, 1},
    {"a sieve, whose inner loop starts at a multiple of the outer counter",
     "[1:30] BOOL p; FOR i TO 30 DO p[i] := TRUE OD; INT c := 0;\n"
     "FOR i FROM 2 TO 30 DO IF p[i] THEN c +:= 1; FOR j FROM 2 * i BY i TO 30 DO p[j] := FALSE OD"
     " FI OD;\nshow(c)",
     "10\n", false, 1},
    {"an inner loop that cannot join, which faults on the last outer turn",
     "[1:5] INT a, b; FOR i TO 3 DO a[i] := i; FOR j FROM i TO 2 * i DO put int(j); b[j] := j OD"
     " OD",
     "122343456", true, 1, 2},
    {"a WHILE loop around a counted loop that cannot join, which faults on the last turn",
     "[1:4] INT w := (1, 2, 3, 4); [1:3] INT a; INT k := 1;\n"
     "WHILE k <= 4 DO FOR j TO k DO put int(w[j]) OD; a[k] := k; k +:= 1 OD",
     "1121231234", true, 3, 3},
    {"a label in the inner loop of a nest",
     "[1:2, 1:2] INT m; FOR i TO 2 DO FOR j TO 2 DO SKIP; here: m[i, j] := i; put int(m[i, j]) OD"
     " OD",
     "1122", false, 0},
    {"inner limits that are the bounds of rows",
     "[1:2, 1:3] INT m; [1:3] INT v := (1, 2, 3);\n"
     "FOR i TO 1 UPB m DO FOR j FROM LWB v TO UPB v DO m[i, j] := v[j] * i; put int(m[i, j]) OD"
     " OD",
     "123246", false, 1, 4},
    {"a bound of a row as the inner limit, past which a subscript goes on the last turns",
     "[1:2, 1:3] INT m; FOR i TO 1 UPB m DO FOR j TO 2 UPB m DO put int(j);\n"
     "IF i = 2 THEN m[i, j + 1] := 0 ELSE m[i, j] := 0 FI OD OD",
     "123123", true, 1, 2},
    {"the bound of a row declared in the outer loop's body",
     "FOR i TO 2 DO [1:i] INT t; FOR j TO UPB t DO t[j] := j; put int(t[j]) OD OD", "112", false, 1,
     1},
    {"the bound of a FLEX row that the outer loop replaces",
     "FLEX [1:3] INT f := (1, 2, 3); FOR i TO 2 DO FOR j TO UPB f DO put int(f[j]) OD; f := (4, 5)"
     " OD",
     "12345", false, 0},
    {"a nest that allocates in two of its three loops",
     "[1:2, 1:3] INT m; [1:3] INT w;\n"
     "FOR i TO 2 DO HEAP [1:9] INT litter; FOR j TO 3 DO m[i, j] := j; w[j] := i OD;\n"
     "FOR j TO 3 DO REF INT cell = HEAP INT := m[i, j] + w[j]; put int(cell) OD OD",
     "234345", false, 0, 4},
    {"decided: rows of constant bounds, a variable, a vector and an identity of a HEAP row",
     "[0:7] INT reg; [5] INT v; REF [] INT h = HEAP [1:3] INT;\n"
     "FOR round TO 3 DO FOR r FROM 0 TO 7 DO reg[r] := round OD; reg[2] +:= 1;\n"
     "FOR i TO 5 DO v[6 - i] := i OD; FOR k FROM 1 BY -1 TO -1 DO h[2 - k] := k * v[k + 2] OD OD;"
     "\nshow(reg[2]); show(h[3])",
     "4\n-5\n", false, 0},
    {"decided to fault: a counter past a constant row's bounds on the last turn",
     "[0:7] INT reg; FOR r FROM 0 TO 8 DO put int(r); reg[r] := r OD", "012345678", true, 0},
    {"decided to fault: a constant subscript out of a constant vector's bounds, in a nest",
     "[3] INT v; FOR i TO 2 DO FOR j TO 3 DO put int(j); v[j] := v[4] OD OD", "1", true, 0},
    {"decided: bounds written with a minus sign",
     "[-2:1] INT a; [-1:1, -3:-2] INT t;\n"
     "FOR i FROM -1 TO 1 DO a[i - 1] := i; FOR j FROM -3 TO -2 DO t[i, j] := i * j OD OD;\n"
     "show(a[-2]); show(t[1, -3])",
     "-1\n-3\n", false, 0},
    {"decided to fault: a counter past a lower bound written with a minus sign, on the last turn",
     "[-3:-1] INT a; FOR i FROM -1 BY -1 TO -4 DO put int(i); a[i] := i OD", "-1-2-3-4", true, 0},
};

// Nests whose untested copy may also run as one whose rows lie apart, where no turn of an innermost
// loop depends on another; the C compiler may then do several turns at once. Each program reaches
// rows that meet, so that a copy that ran apart where they do would give another answer.
struct ApartCase {
  std::string name;
  std::string body;
  // The answer of turns taken strictly one after another. There is no field for faults, as each of
  // these programs must end with status 0.
  std::string out;
  int apart;  // Innermost loops written in a copy whose rows lie apart.
};

// Each turn reads the element before the one that it writes, so the answer shows whether the turns
// ran in order. With all elements 0 and two separate rows, to[40] is 0 + 1 = 1. With one row given
// twice each turn reads what the last one stored, and the sum climbs to 39. With the trims a[1:39]
// and a[2:40] the two meet two elements apart, a[k + 1] := a[k - 1] + 1, and a[40] gets 19.
const std::string shift =
    "PROC shift = (REF [] INT from, to) VOID:\n"
    "FOR k FROM 2 TO UPB to DO to[k] := from[k - 1] + 1 OD;\n";

const ApartCase apart_cases[] = {
    {"a routine given two rows, and one row twice",
     shift + "[1:40] INT a, b; FOR k TO 40 DO a[k] := 0; b[k] := 0 OD;\n"
             "shift(a, b); show(b[40]); shift(a, a); show(a[40])",
     "1\n39\n", 2},
    {"trims of one row that overlap",
     shift + "[1:40] INT a; FOR k TO 40 DO a[k] := 0 OD; shift(a[1:39], a[2:40]); show(a[40])",
     "19\n", 2},
    {"columns, whose last stride is not 1",
     shift + "[1:40, 1:3] INT m; [1:40] INT b; FOR k TO 40 DO m[k, 1] := k; m[k, 2] := 0 OD;\n"
             "FOR k TO 40 DO m[k, 3] := -k OD;\n"
             "shift(m[, 1], b); show(b[40]); shift(m[, 1], m[, 2]); show(m[40, 2]);\n"
             "shift(b, m[, 3]); show(m[40, 3])",
     "40\n40\n40\n", 1},
    {"a nest given one row twice",
     "PROC spread = (REF [, ] INT old, new) VOID: FOR i FROM 2 TO 1 UPB new DO\n"
     "FOR j FROM 2 TO 2 UPB new DO new[i, j] := old[i - 1, j] + old[i, j - 1] OD OD;\n"
     "[1:9, 1:9] INT g, h; FOR i TO 9 DO FOR j TO 9 DO g[i, j] := 1; h[i, j] := 1 OD OD;\n"
     "spread(g, h); show(h[9, 9]); spread(g, g); show(g[9, 9])",
     "2\n12870\n", 2},
    {"a row written and read",
     "[1:40] INT a; FOR k TO 40 DO a[k] := k OD;\n"
     "FOR k FROM 3 TO 40 DO a[k] := a[k - 2] + 1 OD; show(a[40])",
     "21\n", 1},
    {"two stores into one row",
     "[1:40] INT a; FOR k TO 39 DO a[k] := k; a[k + 1] := -k OD; show(a[20]); show(a[40])",
     "20\n-39\n", 0},
    {"stores whose last subscript is not the innermost counter",
     "[1:40] INT a, b; [1:3, 1:2] INT m; FOR k TO 40 DO b[k] := k * k OD;\n"
     "FOR k TO 40 DO a[1] := b[k] OD; show(a[1]);\n"
     "FOR i TO 3 DO FOR k TO 40 DO m[i, 1] := b[k] - i OD OD; show(m[3, 1])",
     "1600\n1597\n", 1},
    {"a sum in a variable",
     "[1:40] REAL x, y; FOR k TO 40 DO x[k] := (ODD k | 1e16 | 1.0) OD;\n"
     "REAL s := 0; FOR k TO 40 DO y[k] := x[k]; s := s + x[k] OD; show(ENTIER (s - 2e17))",
     "0\n", 1},
    {"a name of an element of the row written",
     "[1:40] INT a; FOR k TO 40 DO a[k] := 0 OD;\n"
     "REF INT p = a[20]; FOR k TO 40 DO a[k] := p + 1 OD; show(a[40])",
     "2\n", 1},
    {"a variable of its own, read",
     "[1:40] INT a, b; INT step := 3; FOR k TO 40 DO b[k] := k OD;\n"
     "FOR k TO 40 DO a[k] := b[k] * step OD; show(a[40])",
     "120\n", 2},
};

// Translates the body into p.c, and answers its C.
std::string translate(const Workbench& bench, const std::string& body) {
  // The bench keeps p.c after this call, and runs_as_expected builds it from there, so both must
  // be given the same bench and in this order.
  const Outcome translation = bench.translate_with_printing(body);
  // EXPECT and not ASSERT, because a function that gives back a value cannot use ASSERT, which
  // returns nothing. After a failed translation the caller goes on, and its own checks may then
  // fail too.
  EXPECT_EQ(translation.status, 0) << translation.err;
  return bench.read("p.c");
}

// Builds the translated program with every C compiler, and runs it: it prints `out`, and then
// either ends well or faults on a subscript.
void runs_as_expected(const Workbench& bench, const std::string& out, bool faults) {
  // Each compiler builds the same p.c, so a difference between two of them comes from how they
  // treat the C and not from the translator.
  for (const std::string& compiler : c_compilers()) {
    const Outcome build = bench.compile(compiler);
    // Leaves only this helper: the other compilers are skipped for this program, but the loop of
    // the calling test goes on with its next case.
    ASSERT_EQ(build.status, 0) << build.err;
    const Outcome run = bench.run_program();
    // Compared whole, also where the program faults. What was printed before the fault must come
    // out, and nothing from the turn after it, which is how a fault moved to an earlier or later
    // turn is noticed.
    EXPECT_EQ(run.out, out) << compiler;
    if (faults) {
      // The message is looked for as a part, so other text on the error stream does no harm here.
      // The status is checked as well, because a program that reported the fault and then ended
      // well would be wrong.
      EXPECT_THAT(run.err, HasSubstr("Subscript out of bounds")) << compiler;
      EXPECT_NE(run.status, 0) << compiler;
    } else {
      // The error text is added to the failure message, since a fault that was not expected
      // explains itself there.
      EXPECT_EQ(run.status, 0) << compiler << run.err;
    }
  }
}

// Takes each case through the same steps: translate, count the macros in the C, then build and
// run. The counts tell which loops were given an untested copy; the run tells that the choice
// between the copies did not change what the program does. Neither is enough alone, as a loop that
// is never proved would still print the right answer.
TEST(ProvedLoops, FaultOnTheSameTurnWhicheverCopyRuns) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new bench for each case, so that nothing built or translated for one program can stand in
    // for the next.
    const Workbench bench;
    const std::string translated = translate(bench, c.body);
    // Counts the tests in the text of p.c, not those that hold when it runs. A nest with one test
    // before it counts once, however many loops it has: the 2-D table filled in a routine has four
    // loops but 3 tests, two for its borders and one for the nest.
    EXPECT_EQ(occurrences(translated, "A_PROVED("), static_cast<std::size_t>(c.proved));
    // The rows that the untested copies keep are counted in the text too, so a row kept in two
    // copies counts twice.
    EXPECT_EQ(occurrences(translated, "A_KEEP_ROW("), static_cast<std::size_t>(c.kept));
    runs_as_expected(bench, c.out, c.faults);
  }
}

// Loops whose subscripts all keep to their rows, each of which the test before it must find so.
// Each program is built with a test that traps where it does not hold.
struct KeepingCase {
  std::string name;
  std::string body;
  // What the untested copy must print, for with the trap in place no other copy is reached after a
  // test.
  std::string out;
};

// In the first case the second call merges a[1:5], which is not sorted, with a[6]. As 7 is never
// less than an element of the first part, that part is copied as it stands and 7 comes last,
// giving "146237" after the "123467" of the first call. In the last case j goes 1, 2, 3, 4: the
// turns add b[1] = 5, b[3] = 7 and b[3] = 7 again, which makes 19. The step before the subscript
// can reach 4 at most, and the row ends there.
const KeepingCase keeping_cases[] = {
    {"a merge to the ends of its rows, chosen by IF, as a merge sort's",
     "PROC merge = (REF [] INT a, w, INT lo, mid, hi) VOID:\n"
     "(INT i := lo, j := mid + 1, k := lo;\n"
     "WHILE i <= mid ANDTH j <= hi DO IF a[j] < a[i] THEN w[k] := a[j]; j +:= 1\n"
     "ELSE w[k] := a[i]; i +:= 1 FI; k +:= 1 OD;\n"
     "WHILE i <= mid DO w[k] := a[i]; i +:= 1; k +:= 1 OD;\n"
     "WHILE j <= hi DO w[k] := a[j]; j +:= 1; k +:= 1 OD);\n"
     "[1:6] INT a := (1, 4, 6, 2, 3, 7), w; merge(a, w, 1, 3, 6); FOR m TO 6 DO put int(w[m]) OD;\n"
     "merge(a, w, 1, 5, 6); FOR m TO 6 DO put int(w[m]) OD",
     "123467146237"},
    {"a merge to the ends of its rows, chosen by CASE",
     "[1:3] INT a := (1, 4, 6), b := (2, 3, 7); [1:6] INT w; INT i := 1, j := 1, k := 1;\n"
     "WHILE i <= 3 ANDTH j <= 3 DO INT c = (a[i] < b[j] | 1 | 2);\n"
     "w[k] := (c = 1 | a[i] | b[j]); CASE c IN i +:= 1 OUT j +:= 1 ESAC; k +:= 1 OD;\n"
     "FOR m TO k - 1 DO put int(w[m]) OD",
     "12346"},
    {"steps after and before the subscripts of the parts of a choice",
     "[1:4] INT b := (5, 6, 7, 8); INT j := 1, s := 0;\n"
     "WHILE j <= 3 DO IF ODD j THEN s +:= b[j]; j +:= 1 ELSE j +:= 1; s +:= b[j] FI OD; show(s)",
     "19\n"},
};

// FaultOnTheSameTurnWhicheverCopyRuns cannot tell a test that holds from one that fails, because
// the tested copy gives the same output. Here a failed test ends the program at once, so the right
// output with status 0 shows that the proofs held when the program ran.
TEST(ProvedLoops, TestedOnceWhereEverySubscriptKeepsToItsRow) {
  // The place in the C after which the trap goes. The text must match the include line of p.c to
  // the letter, with its line break.
  const std::string header = "#include \"Asupport.h\"\n";
  // A condition that holds short-circuits the "or" and gives 1, as a plain test would. One that
  // fails calls __builtin_trap, which ends the program abnormally; the comma and the 0 after it
  // are there only to give the right operand a value, as the trap itself has none.
  const std::string trap =
      "#undef A_PROVED\n#define A_PROVED(condition) ((condition) || (__builtin_trap(), 0))\n";
  for (const KeepingCase& c : keeping_cases) {
    SCOPED_TRACE(c.name);
    const Workbench bench;
    // Not const, unlike in the other tests, because the trap is inserted into this very string.
    std::string translated = translate(bench, c.body);
    // Without a test in the C the trap would never be tried, and the case would pass while showing
    // nothing.
    EXPECT_NE(occurrences(translated, "A_PROVED("), 0U);
    // The new definition comes after the header, so that it takes the place of any that the header
    // gives, and before the loops of the program, which are then compiled with it. insert() gives
    // back the whole changed text, which becomes the p.c that is built next.
    bench.write("p.c", translated.insert(translated.find(header) + header.size(), trap));
    // No fault is expected, so a trap shows up as a status other than 0, and mostly as missing
    // output too.
    runs_as_expected(bench, c.out, false);
  }
}

// Where the bounds of the row and the range of the counter are all constants, the translator
// itself knows whether a subscript can leave the row. It then writes the loop once, without a test
// before it: with plain access if all turns keep to the row, and with tested access if one does
// not. Only the text of the C is checked here; that such loops run and fault rightly is left to
// the cases whose names begin with "decided".
TEST(ProvedLoops, ADecidedNestIsWrittenOnce) {
  const struct {
    // The last value of the range settles the matter: 8 lies past the upper bound of [0:7], and
    // -9, reached by counting down from -1, lies below the lower bound of [-8:-1]. The negative
    // bounds show that a minus sign before a number still counts as a constant.
    std::string row, range;
    // Whether a turn leaves the row, and so whether its subscript must still be tested.
    bool faults;
  } cases[] = {
      {"[0:7] INT reg", "FROM 0 TO 7", false},
      {"[0:7] INT reg", "FROM 0 TO 8", true},
      {"[-8:-1] INT reg", "FROM -8 TO -1", false},
      {"[-8:-1] INT reg", "FROM -1 BY -1 TO -9", true},
  };
  // One bench serves all four, as each translation writes p.c anew and the text is read back
  // before the next one.
  const Workbench bench;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row + "; FOR r " + c.range);
    const std::string translated =
        translate(bench, c.row + "; FOR r " + c.range + " DO reg[r] := r OD");
    // A test before the loop would mean that the decision was put off until the program runs.
    EXPECT_EQ(occurrences(translated, "A_PROVED("), 0U);
    // The body has a single loop, so a second loop head could only come from another copy of it.
    EXPECT_EQ(occurrences(translated, "for ( ;;"), 1U);
    // The one subscript in the body goes through an INDEX macro where it must be tested, and
    // through none where it is known to fit.
    EXPECT_EQ(occurrences(translated, "INDEX("), c.faults ? 1U : 0U);
  }
}

// The count shows which loops were written in a copy for rows that lie apart, but that copy may be
// in the C and still be wrong to take, as for a routine given one row twice. The answers show
// that: shift(a, a) must give 39, which needs each turn to see the store of the one before it.
TEST(ProvedLoops, RowsApartOnlyWhereNoTurnDependsOnAnother) {
  for (const ApartCase& c : apart_cases) {
    SCOPED_TRACE(c.name);
    // Counts innermost loops and not nests. In the first case that is 2, the loop of the routine
    // and the one that fills the rows; two stores into one row give 0, since the order of the
    // stores decides what stays.
    const Workbench bench;
    EXPECT_EQ(occurrences(translate(bench, c.body), "A_APART_LOOP"),
              static_cast<std::size_t>(c.apart));
    // Run by each compiler, because it is the C compiler that may do several turns at once in such
    // a copy, and each may do so in its own way.
    runs_as_expected(bench, c.out, false);
  }
}

}  // namespace
}  // namespace test
