// Separate compilation: finding other modules, and translating a module again.

#include <sstream>

#include "tests/quarvel/fixture.h"

namespace test {
namespace {

class Modules : public Quarvel {
 protected:
  void SetUp() override { translate_printing(); }

  // Translates a DECS module, and moves its information file into `directory`.
  void install(const std::string& directory, const std::string& name,
               const std::string& body) const {
    EXPECT_EQ(translate(name, decs(name, body)), "0:");
    run("mkdir -p " + directory + "; mv " + name + ".m " + directory);
  }

  std::string output_of(const std::string& body, const std::string& uses,
                        const std::string& options = {}) const {
    const std::string result = translate("p", program("p", body, uses), options);
    return result == "0:" ? output() : result;
  }
};

TEST_F(Modules, AreSoughtAlongTheOptionsThenTheEnvironmentThenHere) {
  for (const char* directory : {"a", "b", "c", "here"}) install(directory, "d", "INT k = 1 KEEP k");
  run("mv here/d.m .; mkdir -p odd/d.m");
  write("p.a68", program("p", "INT j = k; SKIP", "d"));
  const std::pair<std::string, std::string> cases[] = {
      {"A68_DIR=a:b quarvel -dir b -dir c", "\"c/d.m\""},
      {"A68_DIR=none:a:b quarvel -dir odd", "\"a/d.m\""},
      {"A68_DIR=none quarvel -lib a", "/work/d.m\""},
  };
  for (const auto& [command, file] : cases) {
    EXPECT_EQ(verdict(run(command + " -uname A p.a68")), "0:");
    EXPECT_THAT(run("grep 'modinfo_files\\[' p.c").out, HasSubstr(file)) << command;
  }
  EXPECT_THAT(verdict(run("rm d.m; quarvel -lib a p.a68")), StartsWith("1: 129"));
}

TEST_F(Modules, FileNamesMayBeTruncated) {
  const std::string source = decs("longmodulename", "INT k = 7 KEEP k");
  EXPECT_EQ(translate("longmodu", source, "-f 8"), "0:");
  EXPECT_EQ(output_of("show(k)", "printing, longmodulename", "-filename_truncate 8"), "7\n");
  EXPECT_EQ(translate("longmodu", source, "-f 99"), "0: 337");
  EXPECT_EQ(translate("l", source, "-f -5"), "0:");
}

TEST_F(Modules, AreInitialisedOnceEachTheLastUsedFirst) {
  const auto announcing = [](const std::string& name, const std::string& uses) {
    const std::string code = "int putchar(int); RESULT = putchar('" + name + "');";
    return decs(name, "INT " + name + " := INT CODE \"" + code + "\" KEEP " + name, uses);
  };
  EXPECT_EQ(translate("a", announcing("a", "")), "0:");
  EXPECT_EQ(translate("b", announcing("b", "")), "0:");
  EXPECT_EQ(translate("c", announcing("c", "a")), "0:");
  EXPECT_EQ(output_of("end line", "a, b, c, printing", "-v"), "acb\n");
  EXPECT_THAT(read("p.c"), testing::ContainsRegex("USE printing.*USE b.*USE a"));
  EXPECT_THAT(read("p.c"), testing::ContainsRegex("--- Imports from b ---.*End of imports from b"));
}

TEST_F(Modules, TheLibrarySuppliesWhatNothingDeclares) {
  install("lib", "early", "INT k = 1, only = 5 KEEP k, only");
  install("lib", "late", "INT k = 2 KEEP k");
  install("lib", "modes", "MODE TRIPLE = [1:3] INT KEEP TRIPLE");
  install("lib", "words", "OP TWICE = (INT n) INT: 2 * n KEEP TWICE (INT)");
  install("lib", "signs", "PRIO ** = 8, // = 7; OP // = (INT a, b) INT: a - b KEEP // (INT, INT)");
  run("mv printing.m lib; touch lib/.m lib/notes");

  const std::string body = R"(
      PROC inner = VOID: (show(k); show(only));
      inner;
      TRIPLE t; show(UPB t); show(TWICE 4); show(9 // 2))";
  EXPECT_EQ(output_of(body, "", "-lib none -lib lib"), "2\n5\n3\n8\n7\n");
  EXPECT_EQ(verdict(run("A68_LIB=lib quarvel -uname A p.a68")), "0:");
  EXPECT_THAT(verdict(run("A68_LIB=lib quarvel -nolib p.a68")), StartsWith("1: 131"));
  EXPECT_THAT(verdict(quarvel("-lib none p.a68")), StartsWith("1: 816 131 131"));

  run("mkdir lib/odd.m; cp lib/late.m lib/" + std::string(33, 'x') + ".m");
  EXPECT_EQ(verdict(quarvel("-lib lib p.a68")), "0: 817 817");
  write("lib/old.m", "7\n");
  EXPECT_EQ(verdict(quarvel("-lib lib p.a68")), "1: 817 262 817");
}

TEST_F(Modules, ALibraryIdentifierCannotBeKept) {
  install("lib", "l", "INT k := 1 KEEP k");
  EXPECT_EQ(translate("d", decs("d", "INT j = 1 KEEP j, k"), "-lib lib"), "1: 661");
  EXPECT_FALSE(has("d.m"));
}

TEST_F(Modules, UsersNeedNoRetranslationWhileTheInterfaceHolds) {
  const std::string keep = R"(
      MODE ROW = [1:2] INT;
      INT k = 3;
      PROC (INT) INT abs = ALIEN "abs" "#include <stdlib.h>";
      OP + = (BOOL a) INT: hidden
      KEEP ROW, k, v, f, abs, + (BOOL))";
  EXPECT_EQ(translate("d", decs("d", "INT v := 1, hidden := 2; PROC f = INT: 10;" + keep)), "0:");
  EXPECT_EQ(output_of("ROW r; show(UPB r + k + v + f + abs(-100) + +TRUE)", "printing, d"),
            "118\n");

  const std::string modinfo = read("d.m");
  const std::string changed = "INT new; PROC g = INT: 20, f = INT: g; INT hidden := 4, v := 5;";
  EXPECT_EQ(translate("d", decs("d", changed + keep)), "0: 319");
  EXPECT_EQ(read("d.m"), modinfo);
  EXPECT_EQ(output(), "134\n");
}

TEST_F(Modules, EveryKindOfKeptDeclarationIsCompatibleWithItself) {
  for (const std::string name : {"values", "shapes", "routines", "relay"}) {
    const std::string source = read_file(source_dir() / "tests/programs/keeping" / (name + ".a68"));
    EXPECT_EQ(translate(name, source), "0:");
    EXPECT_EQ(translate(name, source), "0: 319") << name;
  }
}

// Counted from 1.
std::string line(const std::string& text, int number) {
  std::istringstream lines(text);
  std::string line;
  while (number-- > 0) std::getline(lines, line);
  return line;
}

TEST_F(Modules, AChangedInterfaceIsReportedAndTakesEffect) {
  struct Case {
    std::string before, after, verdict;
  };
  const std::string alien = R"(INT k = ALIEN "K" "#define K )";
  const Case cases[] = {
      {"INT k = 3 KEEP k", "INT k = 4 KEEP k", "0: 320"},
      {"INT k = 3 KEEP k", "INT j := 4; INT k = j KEEP k", "0: 320"},
      {"INT j := 3; INT k = j KEEP k", "INT k = 4 KEEP k", "0: 320"},
      {alien + "3\" KEEP k", alien + "4\" KEEP k", "0: 320"},
      {"PROC k = INT: 3 KEEP k", "PROC INT j := INT: 4; PROC INT k = j KEEP k", "0: 320"},
      {"PROC INT j := INT: 3; PROC INT k = j KEEP k", "PROC k = INT: 4 KEEP k", "0: 320"},
      {"INT k = 3 KEEP k", "INT k := 4 KEEP k", "0: 324 320"},
      {"INT k := 3 KEEP k", "INT j, k := 4; PROC f = INT: 1 KEEP j, f, k", "0: 324 320"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    run("rm -f d.m");
    EXPECT_EQ(translate("d", decs("d", c.before)), "0:");
    EXPECT_EQ(translate("p", program("p", "show(k)", "printing, d")), "0:");
    const std::string before = read("d.m");
    EXPECT_EQ(translate("d", decs("d", c.after)), c.verdict);
    // A user that holds the old interface does not link: the module and its spec are renamed.
    EXPECT_THAT(output(), HasSubstr("undefined reference to `" + line(before, 3) + "'"));
    for (int renamed : {3, 21}) EXPECT_NE(line(read("d.m"), renamed), line(before, renamed));
    EXPECT_EQ(translate("d", decs("d", c.after)), "0: 319");
    EXPECT_EQ(output_of("show(k)", "printing, d"), "4\n");
  }
}

TEST_F(Modules, AKeepListMayGrowAtItsEnd) {
  EXPECT_EQ(translate("d", decs("d", "INT a := 1, b := 2 KEEP a")), "0:");
  EXPECT_EQ(output_of("show(a)", "printing, d"), "1\n");
  EXPECT_EQ(translate("d", decs("d", "INT a := 1, b := 2 KEEP a, b"), "-keeplist"), "0: 319");
  EXPECT_EQ(output(), "1\n");
  EXPECT_EQ(output_of("show(b)", "printing, d"), "2\n");
  EXPECT_EQ(translate("d", decs("d", "INT a := 1, b := 2 KEEP a"), "-keeplist"), "0: 324 320");
}

TEST_F(Modules, APreviousVersionThatIsDamagedOrDifferent) {
  struct Case {
    std::string edit, as_used, as_previous, next_time;
  };
  const Case cases[] = {
      {"1s/8/9/", "1: 262 129 131", "1: 262", "1: 262"},
      {"$d", "1: 261", "1: 261", "1: 261"},
      {"23s/1/0/;$d", "1: 261", "0: 319", "0: 319"},
      {"$s/ffffff/fftfff/", "1: 261", "0: 320", "0: 319"},
      {"20s/^01/0e/", "1: 261", "0: 324 320", "0: 319"},
      {"14s/d/e/", "1: 261", "1: 323 320", "1: 323 320"},
      {"15s/0/1/", "0:", "0: 328 320", "0: 319"},
      {"12,13s/ /X/", "0:", "0: 334 335 320", "0: 319"},
      {"11s/-1/1/", "1: 129 131", "0: 321 320", "0: 319"},
  };
  const std::string source = decs("d", "INT k := 1 KEEP k");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    run("rm -f d.m");
    translate("d", source);
    run("sed -i '" + c.edit + "' d.m");
    const std::string damaged = read("d.m"), c_text = read("d.c"), seed = read("seed");
    EXPECT_EQ(translate("p", program("p", "k := 2", "d")), c.as_used);
    EXPECT_EQ(translate("d", source), c.as_previous);
    EXPECT_EQ(translate("d", source), c.next_time);
    // What the users were made from stays, until the damaged file is removed.
    if (c.next_time.starts_with("1:")) {
      EXPECT_EQ(read("d.m"), damaged);
      EXPECT_EQ(read("d.c"), c_text);
      EXPECT_EQ(read("seed"), seed);
      EXPECT_EQ(verdict(run("rm d.m; A68_NAMESEED=seed quarvel d.a68")), "0:");
    }
  }
  EXPECT_EQ(translate("d", program("d", "SKIP")), "0: 322");
  EXPECT_THAT(run("sed -i 1s/8/9/ d.m; A68_NAMESEED=seed quarvel d.a68").err,
              HasSubstr("; remove " + (path() / "d.m").string() + " to start afresh"));
}

// Whatever would reach a user's C, or be dropped unread, is refused before it does.
TEST_F(Modules, DamageThatCanBeSeenIsFatal) {
  const std::string edits[] = {
      "3s/^./(/",
      "21s/^./ /",
      "24s/^./\\x00/",
      "24s/^\\(..\\)./\\1\\r/",
      "24s/^..../(){}/",
      "24s/^\\(...\\)./\\1 /",
      "24s/^\\(.\\{7\\}\\)./\\1x/",
      "24s/^\\(.\\{12\\}\\)./\\1T/",
      "$a junk",
  };
  const std::string source = decs("d", "INT k := 1 KEEP k");
  for (const std::string& edit : edits) {
    SCOPED_TRACE(edit);
    run("rm -f d.m");
    translate("d", source);
    run("sed -i '" + edit + "' d.m");
    EXPECT_EQ(translate("p", program("p", "k := 2", "d")), "1: 261");
    EXPECT_EQ(translate("d", source), "1: 261");
  }
}

// Reading them would never end, or never begin.
TEST_F(Modules, DevicesAndFifosAreRefusedAtOnce) {
  const std::pair<std::string, std::string> cases[] = {
      {"ln -sf /dev/zero d.m; timeout 20 $Q p.a68", "1: 261"},
      {"rm d.m; mkfifo d.m; timeout 20 $Q p.a68", "1: 261"},
      {"rm d.m; mkfifo d.m; timeout 20 $Q d.a68", "1: 261"},
      {"ln -s /dev/zero s.a68; timeout 20 $Q s.a68", "1: 250"},
      {"mkfifo f.a68; timeout 20 $Q f.a68", "1: 250"},
  };
  write("d.a68", decs("d", "INT k := 1 KEEP k"));
  write("p.a68", program("p", "k := 2", "d"));
  for (const auto& [command, result] : cases)
    EXPECT_EQ(verdict(run("Q='quarvel -uname A'; " + command)), result) << command;
}

}  // namespace
}  // namespace test
