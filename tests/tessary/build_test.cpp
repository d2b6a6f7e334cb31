// The manager with the real translator and C compiler, on the example project.

#include <gmock/gmock.h>

#include <sstream>

#include "tests/support/sandbox.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Each test starts from a freshly built copy of the example, edits its sources with sed, and
// compares the steps that the manager reports with those that the edit and the commands call for.
class Example : public testing::Test {
 protected:
  // The script named cc cuts PATH up to and including "tools:", so the compiler it starts is
  // looked up without this directory and cannot be the script itself. Its -O0 -g0 come after the
  // arguments and so override earlier levels.
  void SetUp() override {
    // The templates say "cc", which has to be the compiler that matches the kit's libraries.
    box.write("tools/cc", "#!/bin/sh\nPATH=${PATH#*tools:} exec " + test::c_compilers().front() +
                              " \"$@\" -O0 -g0\n");
    const std::string example = test::source_dir() / "examples/concord";
    const test::Outcome build =
        box.run("chmod +x tools/cc; cp '" + example + "'/* .; PATH=tools:$PATH ./build.sh");
    // A fatal failure in SetUp keeps the body of the test from running on a half-built example.
    ASSERT_EQ(build.status, 0) << build.out << build.err;
  }

  // The steps that a session of these commands takes, and what it says of modules that fail.
  std::string steps(const std::string& commands) const {
    // EXIT is added here, so callers leave it out. Only lines that begin with one of the verbs are
    // kept, in their order; an empty result means that no step was reported.
    std::istringstream lines(box.run("PATH=tools:$PATH A68_NAMESEED=seed "
                                     "KV_INIT_FILE=$KIT/share/tessary/kit tessary concord",
                                     "SETQUERY off\n" + commands + "\nEXIT\n")
                                 .out);
    std::string steps;
    for (std::string line; getline(lines, line);)
      for (const char* verb : {"Translate ", "Cc ", "Link module ", "Module "})
        if (line.starts_with(verb)) steps += line + '\n';
    return steps;
  }

  test::Outcome concord(const std::string& arguments) const {
    return box.run("bin/concord " + arguments);
  }

  // The fixture is constructed anew for each test, so no edit or mark reaches another one.
  test::Sandbox box;
};

TEST_F(Example, RunsAndIsRebuiltExactlyAsFarAsItIsMarked) {
  box.write("text", "The cat, the hat.\n\n" + std::string(250, ' ') + "THE CAT");
  EXPECT_EQ(concord("text 2").out,
            "text: 6 words, 3 different\n"
            "     3  the           ####################  1 3\n"
            "     2  cat           #############         1 3\n");
  EXPECT_EQ(concord("text many").err, "usage: concord file [count]\n");
  EXPECT_EQ(concord("none").err,
            "error opening file \"none\" - file or directory does not exist\n");

  // The edit alone starts nothing, as the first GO shows: the module has to be marked. COMPILE
  // then redoes layout and the link, but does not translate concord, which uses it.
  box.run("sed -i 's/\"#\"/\"=\"/' layout.a68");
  EXPECT_EQ(steps("GO"), "");
  EXPECT_EQ(steps("COMPILE layout\nGO"),
            "Translate layout from ./layout.a68\n"
            "Cc layout with debug\n"
            "Link module concord into ./bin/ with debug\n");
  EXPECT_THAT(concord("text").out, HasSubstr("  cat           =============  "));
}

TEST_F(Example, AFailedStepIsKeptOverExitAndRetried) {
  // The misspelt name is declared nowhere, so words fails to translate and concord cannot go on
  // without it.
  box.run("cp words.a68 good; sed -i 's/action(word)/action(wrod)/' words.a68");
  EXPECT_EQ(steps("SPECCHANGE words\nGO"),
            "Translate words from ./words.a68\n"
            "Module words has failed to translate.\n"
            "Module concord needs un-compiled module words\n");
  EXPECT_THAT(box.read("concord.kvd"), HasSubstr("Attribute words +------- failed\n"));

  // The source is whole again, yet a new session still meets the failure recorded in concord.kvd.
  // EDIT is what gets words tried again.
  box.run("cp good words.a68; rm bin/concord");
  EXPECT_THAT(steps("GO"), StartsWith("Module words is marked with a failure.\n"));
  EXPECT_EQ(steps("EDIT\nGO"),
            "Translate words from ./words.a68\n"
            "Translate concord from ./concord.a68\n"
            "Cc words with debug\n"
            "Cc concord with debug\n"
            "Link module concord into ./bin/ with debug\n");
  EXPECT_THAT(concord("gettysburg.txt").out, StartsWith("gettysburg.txt: 272 words"));
}

TEST_F(Example, AModuleCompiledAloneAfterAnIncompatibleChangeDoesNotLinkWithOldUsers) {
  // layout now keeps the width of the bar, and concord uses that in place of its own 20. The
  // semicolon separates the procedure from the declaration put after it.
  box.run(
      "sed -i 's/^KEEP whole,/INT bar width = 20\\nKEEP bar width, whole,/;"
      " s/^PROC print line = .*$/&;/' layout.a68;"
      " sed -i 's/count OF ranked\\[1\\], 20)/count OF ranked[1], bar width)/' concord.a68");
  EXPECT_THAT(steps("SPECCHANGE layout\nGO"), HasSubstr("Link module concord into ./bin/"));
  // The blanks on both sides fix the length: a bar of 21 marks would not match.
  EXPECT_THAT(concord("gettysburg.txt 1").out, testing::ContainsRegex(" #{20} "));

  // The kept value changes, and only the module is marked: its users hold the old value.
  box.run("sed -i 's/bar width = 20/bar width = 30/' layout.a68; rm bin/concord");
  EXPECT_EQ(steps("COMPILE layout\nGO"),
            "Translate layout from ./layout.a68\n"
            "Cc layout with debug\n"
            "Link module concord into ./bin/ with debug\n"
            "Module concord has failed to link.\n");
  // The program was removed before this session, so its absence shows that the failed link left
  // none behind.
  EXPECT_FALSE(box.has("bin/concord"));
  // SPECCHANGE has concord translated again as well, so it takes up the 30 and the link succeeds.
  EXPECT_THAT(steps("SPECCHANGE layout\nGO"), HasSubstr("Translate concord"));
  EXPECT_THAT(concord("gettysburg.txt 1").out, testing::ContainsRegex(" #{30} "));
}

}  // namespace
