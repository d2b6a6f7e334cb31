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

// A session waits at the prompt, with a change made, when its terminal is closed or the system ends
// it. The change is saved as at the end of the input, and the status tells the signal.
TEST(Sessions, ThatAreEndedBySignalsSaveTheirWork) {
  const std::pair<const char*, int> signals[] = {{"HUP", 129}, {"TERM", 143}};
  for (const auto& [signal, status] : signals) {
    SCOPED_TRACE(signal);
    const test::Sandbox box;
    box.write("r.kvd", version);
    const test::Outcome outcome = box.run(
        "mkfifo typed; tessary r <typed >said 2>&1 & session=$!\n"
        "exec 3>typed; echo 'DEFINE x 1' >&3\n"
        "for tick in $(seq 1000); do [ $(grep -c 'Kv <-' said) -lt 2 ] || break; sleep 0.01; done\n"
        "kill -" +
        std::string(signal) + " $session; wait $session; echo $?");
    EXPECT_EQ(outcome.out, std::to_string(status) + "\n");
    EXPECT_EQ(box.read("r.kvd"), version + "Define x \"1\"\n");
    EXPECT_THAT(box.read("said"), HasSubstr("Received signal:  "));
  }
}

}  // namespace
