// The library as translated programs meet it: C that includes the published header, built by every
// compiler at every level and linked with nothing but liba68.a and libm.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>

#include "tests/support/sandbox.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::MatchesRegex;

// How many seeds the random tests try. The long runs set KIT_FUZZ_ROUNDS.
int rounds() {
  // One round if the variable is not set. The number sets how many seeds the graph test tries and
  // multiplies the argument of the signal test.
  const char* setting = std::getenv("KIT_FUZZ_ROUNDS");
  return setting ? std::atoi(setting) : 1;
}

// The parameter is a compiler command, and each test runs once for each of them. A test must call
// build first: it leaves a.out in the sandbox, where run finds it.
class Library : public testing::TestWithParam<std::string> {
 protected:
  void build(const std::string& name) {
    const auto source = test::source_dir() / "tests/a68library/programs" / (name + ".c");
    // Warnings are errors here, so the macros of the header must expand without any in the
    // programs that use them.
    const test::Outcome outcome =
        box_.run(GetParam() + " -Wall -Wextra -Werror -Wno-missing-field-initializers" +
                 " -fno-strict-aliasing -I$KIT/include/vantel '" + source.string() +
                 "' $KIT/lib/liba68.a -lm");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
  }

  test::Outcome run(const std::string& settings, const std::string& arguments = "") {
    // The settings stand before exec as shell assignments, so they reach this one run and do not
    // linger for the next. The leak setting matters only to a program built with the address
    // sanitizer.
    return box_.run(settings + " ASAN_OPTIONS=detect_leaks=0 exec ./a.out " + arguments);
  }

  void expect_success(const std::string& settings, const std::string& arguments = "") {
    const test::Outcome outcome = run(settings, arguments);
    EXPECT_EQ(outcome.status, 0) << settings << " " << arguments << "\n"
                                 << outcome.out << outcome.err.substr(0, 2000);
  }

 private:
  test::Sandbox box_;
};

TEST_P(Library, Operators) {
  build("operators");
  expect_success("");
}

TEST_P(Library, RowsAndStrings) {
  build("rows");
  expect_success("");
  expect_success("A68_GC_POLICY=2 A68_GC_DEBUG=0");
}

TEST_P(Library, LiveDataSurvivesAndDeadDataGoes) {
  build("survival");
  expect_success("A68_GC_POLICY=1");
  expect_success("A68_GC_POLICY=2");
}

// Segments that a sweep empties are made again into those of other sizes, and few go back to the
// arena, which would only hand out the same pages again.
TEST_P(Library, EmptiedSegmentsServeTheNextSizes) {
  build("reuse");
  expect_success("");
  const std::string trace = run("A68_GC_DEBUG=4").err;
  const auto count = [&trace](const std::string& line) {
    size_t found = 0;
    // The search goes on one character after the last match, and ends when find gives npos.
    for (size_t at = trace.find(line); at != std::string::npos; at = trace.find(line, at + 1))
      ++found;
    return found;
  };
  const size_t made = count("return(TRUE) new segctl"), freed = count("freeing seg");
  // Without this floor, a run that made hardly any segments could meet the ratio below and prove
  // nothing.
  EXPECT_GT(made, 1000u);
  // Fewer than one in ten may be given back: of 2000 made, 199 freed would pass and 200 would not.
  EXPECT_LT(freed * 10, made) << freed << " of " << made << " segments were given back";
}

// Not with A68_GC_DEBUG, which reads every block that it hands out cleared, to check it.
TEST_P(Library, FreshMemoryIsNotClearedAgain) {
  build("fresh");
  expect_success("");
}

TEST_P(Library, RandomGraphsAgreeWithTheirModel) {
  build("graphs");
  // For seed 2 the three runs get 2, -2 and 2000, so they start from different states. The program
  // reads its seed with strtoull, which turns -2 into a large unsigned number.
  for (int seed = 1; seed <= rounds(); ++seed) {
    expect_success("", std::to_string(seed) + " 100000");
    expect_success("A68_GC_POLICY=2", std::to_string(-seed) + " 10000");
    expect_success("A68_GC_DEBUG=0", std::to_string(seed) + "000 10000");
  }
}

TEST_P(Library, RandomSignalsDuringAllocation) {
  build("signals");
  expect_success("", std::to_string(1000 * rounds()));
  expect_success("A68_GC_POLICY=2", std::to_string(1000 * rounds()));
}

TEST_P(Library, RecoversAtTheHeapLimit) {
  build("limit");
  expect_success("");
}

// The names are those that faults.c compares with its argument, and each run commits one fault. A
// name that is not known there would end with status 0 and no output, and so fail the checks.
TEST_P(Library, Faults) {
  const std::string subscript = "Subscript out of bounds";
  const std::string full = "Garbage collector:HEAP full";
  // clang-format off
  const std::pair<std::string, std::string> cases[] = {
      {"below",           subscript},
      {"above",           subscript},
      {"empty_first",     subscript},
      {"second",          subscript},
      {"third",           subscript},
      {"zero",            subscript},
      {"negative_length", subscript},
      {"slice_subscript", subscript},
      {"elem",            subscript},
      {"vector_trim",     "Vector trimscript out of bounds"},
      {"wrapping_trim",   "Vector trimscript out of bounds"},
      {"vector_row_trim", "Vector(to row) trimscript out of bounds"},
      {"row_trim",        "Row trimscript out of bounds"},
      {"assign0",         "A_PVASSIGN: bounds do not match in VECTOR[] assignment"},
      {"assign1",         "ASSIGN2: bounds do not match in [] assignment"},
      {"assign2",         "A_PR2ASSIGN: bounds do not match in [,] assignment"},
      {"assign3",         "A_PR3ASSIGN: bounds do not match in [,,] assignment"},
      {"power",           "negative power"},
      {"skip",            "attempt to jump to missing ELSE/OUT clause"},
      {"long_string",     full},
      {"large_row",       full},
      {"wrapping_row",    full},
      {"limit",           full},
      {"no_size",         "Garbage collector:internal error in Agc_grab_seg -- elsize not sensible"},
  };
  // clang-format on
  build("faults");
  for (const auto& [name, text] : cases) {
    const test::Outcome outcome = run("", name);
    // Death by a signal is reported in the manner of the shell, as 128 plus its number: 134 for
    // SIGABRT, which is 6.
    EXPECT_EQ(outcome.status, 128 + SIGABRT) << name;
    // The line shows that the setup passed and the fault itself ended the program. Output that
    // does not go to a terminal is buffered, and abort need not flush it, so the line must be
    // flushed before the abort.
    EXPECT_EQ(outcome.out, "before\n") << name;
    EXPECT_THAT(outcome.err, testing::StartsWith("Run time fault (aborting):\n" + text + "\n"));
  }
}

TEST_P(Library, DebugLevelsAddTraces) {
  build("traces");
  // Being unset differs from holding no number: unset gives no trace at all, while the word none
  // in the next check still brings out three AREA lines, the last of them all zeros.
  EXPECT_EQ(run("").err, "");
  EXPECT_THAT(run("A68_GC_DEBUG=none").err,
              MatchesRegex("(AREA: base = 0x[0-9a-f]+, size = [1-9][0-9]* .end = 0x[0-9a-f]+.\n){2}"
                           "AREA: base = 0x0, size = 0 .end = 0x0.\n"));
  // The blank, the sign and the trailing letter must not hide the 1. The inner quotes are for the
  // shell, which would otherwise split the setting at the blank.
  EXPECT_THAT(run("A68_GC_DEBUG=' +1x'").err,
              ContainsRegex("return; segs_grabbed=1, bytes_grabbed=[0-9]+, bytes_allocated=40\n$"));
  EXPECT_THAT(run("A68_GC_DEBUG=4").err,
              HasSubstr(" bytes:39, 1allocs:1, refills: 0, nallocs:0, elements:0\n"
                        " bytes:>512, 1allocs:0, refills: 0, nallocs:1, elements:3\n"));
  EXPECT_THAT(run("A68_GC_DEBUG=9").err, testing::StartsWith("Agc_nalloc(size=600,elements=3)\n"));
}

INSTANTIATE_TEST_SUITE_P(, Library, testing::ValuesIn(test::c_compilers()), [](const auto& info) {
  std::string name = info.param;
  // GoogleTest takes only letters, digits and underscores in these names, so a command such as "cc
  // -O2" becomes ccO2. Names must also be unique, so two commands may not differ in punctuation
  // alone.
  std::erase_if(name, [](char c) { return !std::isalnum(c); });
  return name;
});

}  // namespace
