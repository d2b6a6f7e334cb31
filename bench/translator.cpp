// The translator against the C compiler that follows it, and against itself on larger sources.
#include <algorithm>
#include <string>
#include <string_view>

#include "bench/groups.h"
#include "bench/measure.h"
#include "bench/table.h"
#include "tests/programs/workbench.h"

namespace bench {
namespace {

// A run takes milliseconds, so many are needed for a steady median.
constexpr int runs = 21;

std::string repeated(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

std::string program(const std::string& body) {
  return "PROGRAM generated CONTEXT VOID\nBEGIN\n" + body + "\nEND\nFINISH\n";
}

constexpr char declarations[] = R"(
MODE STRING = FLEX VECTOR [0] CHAR, NODE = STRUCT (INT key, STRING name, REF NODE next),
     ITEM = UNION (INT, REAL, REF NODE);
REF NODE none = NIL;
INT total := 0;
)";

// A module is this over and over, with a number in place of #.
constexpr std::string_view routine = R"(
PROC work # = (INT n, [] REAL weights, ITEM item) INT:
BEGIN
   [1:n, 1:n] REAL table;
   REF NODE list := none;
   STRING text := "routine #";
   INT count := 0;
   PROC note = (INT key) VOID: (list := HEAP NODE := (key, text, list); count +:= 1);
   FOR i TO n
   DO FOR j FROM i TO n DO table[i, j] := weights[j] * (i + j) / # OD;
      IF i MOD 3 = 0 THEN note(i) ELIF ODD i THEN text +:= "x" ELSE count -:= 1 FI
   OD;
   WHILE list ISNT none DO count +:= key OF list + UPB name OF list; list := next OF list OD;
   CASE item
   IN (INT i): count + i,
      (REAL r): ROUND (r * table[1, n])
   OUT UPB text[2:]
   ESAC
END;
total +:= work #(3, (1.0, 2.5, 4.0), total);
)";

std::string module_of(int lines) {
  // The text opens with a line break and then holds 19 lines of code, so the count is 20: 10,000
  // lines make 500 routines and 2,500 make 125. The declarations and the frame of the program come
  // on top of that.
  const int routines = lines / std::count(routine.begin(), routine.end(), '\n');
  std::string body = declarations;
  // Counting from 1 keeps the divisor that replaces # from being 0, and gives each routine a name
  // of its own.
  for (int number = 1; number <= routines; ++number) {
    for (const char c : routine) body += c == '#' ? std::to_string(number) : std::string(1, c);
  }
  // The last routine ends in a semicolon, so one more unit has to stand before END.
  return program(body + "total");
}

std::string formula_of(int terms) {
  // Each repetition adds two terms, a * b and ABS b, so 2,000 terms take 1,000 repetitions.
  return program("INT a := 1, b := 2;\na := 0" + repeated("\n+ a * b - ABS b", terms / 2));
}

// Each kind of choice in turn, with an INT to be balanced against the REAL in the middle.
std::string choices_of(int depth) {
  // One repetition opens three choices, an IF, a CASE on an INT and a CASE on a UNION, so a depth
  // of 60 takes 20 of them. The second text closes them from the inside out and must be repeated
  // as often.
  return program("INT a := 1; UNION (INT, BOOL) u := a; REAL r;\nr := 1 +\n" +
                 repeated("IF a > 0 THEN CASE a IN 1, CASE u IN (INT i):\n", depth / 3) + "0.5\n" +
                 repeated("OUT a ESAC OUT 2 ESAC ELSE a FI\n", depth / 3));
}

Side translation(const test::Workbench& place, const std::string& source) {
  place.write("generated.a68", source);
  return {place, "A68_NAMESEED=seed exec quarvel generated.a68", std::nullopt};
}

Comparison against_smaller(std::string (*source_of)(int), int size, int smaller_size) {
  // Each translation writes its source under the same file name, so the two sizes need a directory
  // each.
  const test::Workbench large, small;
  return compare(translation(large, source_of(size)), translation(small, source_of(smaller_size)),
                 runs);
}

Comparison against_c_compiler(int lines) {
  const test::Workbench place;
  // Both sides share one directory, since gcc reads the generated.c that comes from translating
  // generated.a68.
  return compare(translation(place, module_of(lines)),
                 {place, "exec gcc -fsyntax-only -I$KIT/include/vantel generated.c", ""});
}

}  // namespace

void translator() {
  const std::string work = "quarvel, 10,000 lines";
  // One comparison serves both the time and the memory line.
  const Comparison result = against_c_compiler(10000);
  print_time(work, "gcc -fsyntax-only", result, 0.5);
  print_memory(work, "gcc -fsyntax-only", result, 64);
  print_time(work, "2,500 lines", against_smaller(module_of, 10000, 2500), 5.0);
  print_time("quarvel, 2,000 terms", "1,000 terms", against_smaller(formula_of, 2000, 1000), 3.0);
  print_time("quarvel, 60 nested choices", "30 nested", against_smaller(choices_of, 60, 30), 3.0);
}

}  // namespace bench
