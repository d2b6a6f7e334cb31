// Sources too large to keep as files: each fixed limit is approached and then passed, and phrases
// that nest without brackets are nested far beyond what a stack could follow.
#include <gtest/gtest.h>

#include "tests/programs/workbench.h"

namespace {

// `count` lines of `text`, with the line's number in place of each "#".
std::string lines(int count, const std::string& text) {
  // With count 2 and "INT i# = 1;" this gives "INT i1 = 1;" and "INT i2 = 1;", each on a line of
  // its own. Numbering starts at 1, and a text without "#" is simply repeated.
  std::string all;
  for (int n = 1; n <= count; ++n) {
    for (const char c : text) all += c == '#' ? std::to_string(n) : std::string(1, c);
    all += '\n';
  }
  return all;
}

// One row for each limit: `allowed` repetitions must translate and `refused` must draw `message`.
struct Limit {
  const char* name;
  const char* opening;  // Both are repeated, around `core`.
  const char* core;
  const char* closing;
  // Where the two counts are neighbours, they pin the limit exactly. Where `refused` is `far`, the
  // limit may lie anywhere between them.
  int allowed;
  int refused;
  const char* message;
  // At 0 only the message is looked for, on whatever line it is reported.
  int line = 0;  // That the report names, where that is known: the line of the first one too many.
};

constexpr int far = 50000;
constexpr const char* overflow = "(207) syntax stack overflow";

// clang-format off
const Limit limits[] = {
    {"brackets", "(", "SKIP", ")", 62, 63, "(208) too many brackets", 64},
    {"modes", "STRUCT # INT (SKIP);", "SKIP", "", 993, 994, "(206) too many modes", 995},
    {"mode_names", "STRUCT # INT (SKIP);", "MODE A = INT; SKIP", "", 992, 993, "(206) too many modes", 995},
    {"identifiers", "INT i# = 1;", "SKIP", "", 1995, 1996, "(210) too many identifiers", 1997},
    {"labels", "(l: SKIP);", "SKIP", "", 16383, 16384, "(210) too many identifiers", 16385},
    {"routines", "PROC p# = VOID: SKIP;", "SKIP", "", 1999, 2000, "(211) too many routines", 2001},
    {"refs", "REF", "INT r = NIL; SKIP", "", 100, far, "(209) mode too complicated"},
    {"loops", "TO 1 DO", "SKIP", "OD", 300, far, overflow},
    {"routine_texts", "VOID:", "SKIP", "", 450, far, overflow},
    {"generators", "UPB LOC [", "1", "] INT", 100, far, overflow},
    {"assignations", "LOC INT :=", "1", "", 900, far, overflow},
    {"subscripts", "VECTOR [] INT (1, 1) [", "1", "]", 900, far, overflow},
    {"elifs", "", "IF TRUE THEN SKIP", "ELIF FALSE THEN SKIP", 900, far, overflow},
};
// clang-format on

test::Outcome translate(const std::string& body) {
  const test::Workbench bench;
  bench.write("big.a68", "PROGRAM big CONTEXT VOID BEGIN SKIP;\n" + body + "\nEND FINISH\n");
  return bench.quarvel("big.a68");
}

std::string body_of(const Limit& limit, int count) {
  const std::string core = limit.core;
  // The ELIF parts are repeated as the closing text, after the core that begins the clause, so one
  // FI must still end them all.
  return lines(count, limit.opening) + core + "\n" + lines(count, limit.closing) +
         (core.starts_with("IF") ? "FI" : "");
}

class Limits : public testing::TestWithParam<Limit> {};

TEST_P(Limits, may_be_reached_but_not_passed) {
  const Limit& limit = GetParam();
  const test::Outcome within = translate(body_of(limit, limit.allowed));
  EXPECT_EQ(within.status, 0) << within.err;

  const test::Outcome beyond = translate(body_of(limit, limit.refused));
  EXPECT_EQ(beyond.status, 1);
  EXPECT_NE(beyond.err.find(limit.message), std::string::npos) << beyond.err;
  if (limit.line != 0) {
    const std::string place = "line " + std::to_string(limit.line) + ": ERROR " + limit.message;
    EXPECT_NE(beyond.err.find(place), std::string::npos) << beyond.err;
  }
}

// The name of each row becomes part of a test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(, Limits, testing::ValuesIn(limits),
                         [](const auto& info) { return info.param.name; });

// Long lists, 50000 braces opened before the first is closed, and a number of 159 digits that goes
// on after a line break must all translate.
TEST(Length, is_not_nesting) {
  for (const std::string& body : {
           "[] INT table = (" + lines(5000, "#,") + "0); SKIP",
           "CASE 1 IN " + lines(5000, "SKIP,") + "SKIP ESAC",
           lines(far, "{") + lines(far, "}") + "SKIP",
           "REAL long = \n" + std::string(159, '1') + "\n.5; SKIP",
       }) {
    const test::Outcome outcome = translate(body);
    EXPECT_EQ(outcome.status, 0) << body.substr(0, 20) << outcome.err;
  }
}

TEST(Library, has_a_limit_on_the_identifiers_that_it_supplies) {
  const test::Workbench bench;
  for (const std::string name : {"a", "b"}) {
    // The KEEP list has 999 names with a comma and the last one without, so each module supplies
    // 1000 identifiers.
    bench.write(name + ".a68", "DECS " + name + " CONTEXT VOID :\n" +
                                   lines(1000, "INT " + name + "# = #;") + "SKIP KEEP\n" +
                                   lines(999, name + "#,") + name + "1000 FINISH\n");
    ASSERT_EQ(bench.quarvel(name + ".a68").status, 0);
  }
  // The names that b brings are the first too many.
  bench.write("both.a68", "PROGRAM both CONTEXT VOID (a1 +\nb1\n) FINISH\n");
  EXPECT_NE(
      bench.quarvel("-lib . both.a68").err.find("line 2: ERROR (212) too many library identifiers"),
      std::string::npos);
}

}  // namespace
