// The toolkit on a pseudo-terminal, where Ctrl-C and Ctrl-D mean something.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/sandbox.h"

namespace {

constexpr std::string_view ctrl_c = "\x03";
constexpr std::string_view ctrl_d = "\x04";
constexpr int patience_ms = 30'000;

// The sampler, with a terminal of its own.
class Terminal : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0);
    child_ = fork();
    ASSERT_GE(child_, 0);
    // The child must not return from this call, or a second copy of the test would run on.
    if (child_ == 0) become_sampler();
    expect("\nTry <- ");
  }

  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      exit_status();
    }
    close(master_);
  }

  // Types when the program is waiting, as a person would.
  void type(std::string_view keys) {
    // Typing early would let the terminal's echo land among output still being printed, and the
    // exact comparisons would fail. Each turn sleeps 1 ms, so the wait lasts about 30 seconds at
    // most.
    for (int waited_ms = 0; !is_asleep() && waited_ms < patience_ms; ++waited_ms)
      poll(nullptr, 0, 1);
    ASSERT_EQ(write(master_, keys.data(), keys.size()), std::ssize(keys));
  }

  // All that appears on the screen, up to the end of `text`.
  std::string read_through(std::string_view text) {
    std::string screen;
    pollfd readable{master_, POLLIN};
    // Reading one character at a time leaves whatever follows the text for the next call.
    for (char c; !screen.ends_with(text);) {
      if (poll(&readable, 1, patience_ms) != 1 || read(master_, &c, 1) != 1)
        throw std::runtime_error("waited for \"" + std::string(text) + "\" and saw: " + screen);
      // The terminal sends each newline as "\r\n".
      if (c != '\r') screen += c;
    }
    return screen;
  }

  // Stricter than read_through alone: anything printed before the text makes the comparison fail.
  void expect(std::string_view text) { EXPECT_EQ(read_through(text), text); }

  int exit_status() {
    int status = 0;
    // child_ is cleared as it is reaped, so TearDown neither kills nor waits for a process that is
    // gone.
    waitpid(std::exchange(child_, 0), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  [[noreturn]] void become_sampler() {
    // A new session has no controlling terminal, so the terminal opened next becomes it. Without
    // that, Ctrl-C would not reach the sampler as a signal.
    setsid();
    const int terminal = open(ptsname(master_), O_RDWR);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(terminal, stream);
    if (chdir(sandbox_.path().c_str()) == 0) execl(SAMPLER, "sampler", nullptr);
    // _exit skips the exit handlers and buffered output inherited from the test program.
    _exit(EXIT_FAILURE);
  }

  bool is_asleep() const {
    // The state letter follows the bracketed program name, as in "12 (sampler) S 1". This looks at
    // the sampler alone, not at a child it is running.
    return test::read_file("/proc/" + std::to_string(child_) + "/stat").find(") S ") !=
           std::string::npos;
  }

  test::Sandbox sandbox_;
  int master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  pid_t child_ = 0;
};

TEST_F(Terminal, PromptsForEachLineOfACommandAndForAReply) {
  type("numbers 1 ..\n");
  expect("numbers 1 ..\n\nTry <- ");
  type("2, ask\n");
  expect("2, ask\n1 2\nWhat? ");
  type("this\n");
  expect("this\nYou said this\n\nTry <- ");
  type("quit\n");
  EXPECT_EQ(exit_status(), 0);
}

TEST_F(Terminal, CtrlCAtThePromptIsAnnouncedAndForgotten) {
  type(ctrl_c);
  read_through("***** Received user interrupt *****\n");
  // A count of 0 raises no interrupt, so "Finished" shows that the earlier Ctrl-C is no longer
  // pending.
  type("interrupt 0\n");
  expect("interrupt 0\nWorking\nFinished\n\nTry <- ");
}

TEST_F(Terminal, CtrlCStopsALongOperation) {
  type("wait\n");
  expect("wait\nWaiting\n");
  type(ctrl_c);
  read_through("***** Received user interrupt *****\n");
  read_through("wait ? - Operation aborted after user interrupt\n\nTry <- ");
}

TEST_F(Terminal, CtrlCEndsAChildProgramButNotTheSession) {
  type("obey cat\n");
  read_through("=\n\n");
  type("echoed\n");
  // The first copy is the terminal's echo, the second is the output of cat.
  read_through("echoed\nechoed\n");
  type(ctrl_c);
  read_through("***** Received user interrupt *****\n");
  read_through("Try <- ");
  type("quit\n");
  EXPECT_EQ(exit_status(), 0);
}

TEST_F(Terminal, OnlyTheFourthCtrlDRunningEndsTheProgram) {
  const auto three_ends_of_file = [this] {
    for (int i = 0; i < 3; ++i) {
      type(ctrl_d);
      expect(" ? - END-OF-FILE found on input line\n\nTry <- ");
    }
  };
  three_ends_of_file();
  type("ask\n");
  expect("ask\nWhat? ");
  type(ctrl_d);
  expect("No reply\n\nTry <- ");
  // Three more are tolerated, so neither the earlier three nor the one that answered "What? "
  // still counts.
  three_ends_of_file();
  type(ctrl_d);
  read_through("Sampler has been aborted\n");
  EXPECT_EQ(exit_status(), 254);
}

}  // namespace
