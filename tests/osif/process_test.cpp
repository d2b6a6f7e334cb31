/*
 * Runs real commands and sends real signals to the test process. The first part checks how the end
 * of a command becomes a status and a message. The second checks that signals are kept until a
 * check point, and that a wait, a read or a write under way when they arrive still completes.
 */
#include "osif/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "osif/files.h"
#include "osif/names.h"
#include "osif/signals.h"
#include "tests/osif/log.h"
#include "tests/support/sandbox.h"

namespace osif {
namespace {

TEST(Programs, TheStatusTellsHowACommandEnded) {
  const test::Sandbox box;
  // The script returns the number of its arguments, so the status shows how the command line was
  // split.
  box.write("count", "exit $#");
  box.write("crash", "kill -KILL $$");
  setenv("BOX", box.path().c_str(), true);
  // An empty command runs the program named by this variable, so its status is the 1 that false
  // returns.
  setenv("COMSPEC", "false", true);
  setenv("LONG", std::string(max_expansion_length, 'x').c_str(), true);
  const struct {
    const char* command;
    int status;
    const char* reason;
  } cases[] = {
      {"$NOPE sh  $BOX/count 'a b' $NOPE *", 3},
      {"sh $BOX/crash", 128 + SIGKILL},
      {"", 1},
      {"no-such-program", -1, "file or directory does not exist"},
      {" $NOPE ", -1, "file or directory does not exist"},
      {"true $LONG", -1, "E2BIG"},
  };
  for (const auto& [command, status, reason] : cases) {
    test::Log log;
    EXPECT_EQ(execute_command(command, log), status) << command;
    const std::string message = "error executing the command \"" + std::string(command) + "\" - ";
    EXPECT_EQ(log.take(), reason ? message + reason + "\n" : "");
  }
}

class Signals : public testing::Test {
 protected:
  Signals() {
    deliver_signals_at_check_points();
    set_sigmsgproc({Signal::user_1}, received, ignore_msg);
    // The pauses keep the signals apart, since the system does not queue an ordinary signal that
    // is already pending.
    box.write("nag", "for i in 1 2 3; do sleep 0.1; kill -USR1 " + std::to_string(getpid()) +
                         "; done; sleep 0.1; eval \"$1\"");
  }

  // A pipe to or from a shell that signals three times before it does anything else.
  OsFile nagging_pipe(const std::string& then, const char* direction) const {
    const std::string fifo = box.path() / "fifo";
    // Opening a fifo waits for the other end, so the shell must run in the background or this call
    // would never return.
    box.run("mkfifo fifo; sh nag '" + then + "' " + direction + "fifo &");
    return open_file(fifo, *direction == '>' ? read_access : write_access, ignore_msg);
  }

  test::Sandbox box;
  test::Log received;
  const std::string once = "user defined signal 1\n";
  const std::string thrice = once + once + once;
};

TEST_F(Signals, EachArrivalWaitsForACheckPoint) {
  raise(SIGUSR1);
  raise(SIGUSR1);
  {
    // Delivery within this scope does nothing, but the two arrivals are kept and come out at the
    // next check point after it.
    const HeldSignals held;
    deliver_signals();
    EXPECT_EQ(received.take(), "");
  }
  deliver_signals();
  EXPECT_EQ(received.take(), once + once);
}

TEST_F(Signals, AWaitGoesOnAfterThem) {
  EXPECT_EQ(execute_command("sh " + (box.path() / "nag").string() + " false", ignore_msg), 1);
  deliver_signals();
  EXPECT_EQ(received.take(), thrice);
}

TEST_F(Signals, AReadGoesOnAfterThem) {
  std::string line;
  EXPECT_EQ(read_line(nagging_pipe("echo late", ">"), line, ignore_msg), io_done);
  EXPECT_EQ(line, "late");
  deliver_signals();
  EXPECT_EQ(received.take(), thrice);
}

TEST_F(Signals, AWriteLosesNothingToThem) {
  OsFile pipe = nagging_pipe("wc -c >n; mv n count", "<");
  // These 300,000 bytes exceed what a Linux pipe holds by default, so the writer blocks while the
  // shell is still signalling and not yet reading. The shell renames its result when complete, so
  // the loop below cannot read a half-written count.
  for (int i = 0; i < 1000; ++i)
    EXPECT_EQ(write_buf(pipe, std::string(300, 'x'), ignore_msg), io_done);
  EXPECT_EQ(close_file(pipe, ignore_msg), io_done);
  set_sigignore({Signal::user_1}, ignore_msg);
  EXPECT_EQ(box.run("until [ -f count ]; do sleep 0.05; done; cat count").out, "300000\n");
}

TEST_F(Signals, NumbersThatCannotBeCaughtAreReported) {
  test::Log log;
  set_sigmsgproc({Signal{0}, Signal::kill, Signal{32}}, ignore_msg, log);
  get_sigmsgproc(Signal{40}, log);
  EXPECT_EQ(log.take(), R"(error in 'set_sigmsgproc' ('signal no 0')
error in 'set_sigmsgproc' ('signal no 9')
error in 'set_sigmsgproc' ('signal no 32')
error in 'get_sigmsgproc' ('out of range signal: 40')
)");
}

}  // namespace
}  // namespace osif
