// Sessions as users run them: two on one database at once, and how each one ends.

#include <gmock/gmock.h>

#include "tests/support/sandbox.h"

namespace {

using testing::HasSubstr;

const std::string version = "Version 2109930912\n";

// Two sessions read one small database, and each saves a change of its own at the same moment.
// Whichever saves second has read what the first replaced, and must be told so, however close
// together they come.
TEST(Sessions, ThatSaveAtOnceLoseNothingInSilence) {
  constexpr int trials = 200;
  const test::Sandbox box;
  box.write("empty.kvd", version);
  box.write("a", "DEFINE froma 1\nEXIT\n");
  box.write("b", "DEFINE fromb 2\nEXIT\n");
  const test::Outcome outcome = box.run(
      "for trial in $(seq " + std::to_string(trials) +
      "); do\n"
      "  cp empty.kvd r.kvd\n"
      "  tessary r <a >said.a 2>&1 & tessary r <b >said.b 2>&1; wait\n"
      "  for session in a b; do\n"
      "    grep -q from$session r.kvd || grep -q 'written by another session' said.$session ||\n"
      "      echo \"trial $trial lost the work of session $session\"\n"
      "  done\n"
      "  grep -q from r.kvd || echo \"trial $trial saved neither\"\n"
      "done");
  EXPECT_EQ(outcome.out + outcome.err, "");
}

}  // namespace
