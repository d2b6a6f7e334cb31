// Modules built as make builds them: what a change of a DECS module makes make do again, what
// then links, what make makes of a translation that was killed or whose disk failed, and
// translations that share one seed file at the same time.

#include "tests/quarvel/fixture.h"
#include "tests/support/mishaps.h"

namespace test {
namespace {

// Rules for DECS modules and for the program `p`, which uses them all. A pattern rule with two
// targets is run once for both. `p` waits for each module's `interface`: its ".m", or its C, as
// in a project whose rules name only the C. OPTIONS_name gives the options for a module.
std::string makefile(const std::string& modules, const std::string& interface = "m") {
  const bool both = interface == "m";
  return "export A68_NAMESEED = seed\n"
         "MODULES = " +
         modules +
         "\n"
         "CC = " +
         c_compilers().front() +
         "\n"
         "CFLAGS = -fno-strict-aliasing -I$(KIT)/include/vantel\n"
         "program: p.o $(MODULES:=.o)\n"
         "\t$(CC) -o $@ $^ $(KIT)/lib/liba68.a -lm\n"
         "%.c" +
         (both ? " %.m" : "") +
         ": %.a68\n"
         "\tquarvel $(OPTIONS_$*) $<\n"
         "p.c: p.a68 $(MODULES:=." +
         interface +
         ")\n"
         "\tquarvel $(OPTIONS_p) p.a68\n";
}

class Make : public Quarvel {
 protected:
  void SetUp() override { write("printing.a68", read_file(sample)); }

  // The commands that make ran, then what the program prints.
  std::string build(const std::string& variables = {}) const { return build_in(*this, variables); }

  static std::string build_in(const Sandbox& box, const std::string& variables = {}) {
    const Outcome made = box.run("make -s --no-print-directory " + variables + " 2>&1");
    if (made.status != 0) return "make failed: " + made.out;
    return "made; " + box.run("./program").out;
  }

  // When each file was last changed, to the nanosecond.
  std::string times(const std::string& files) const { return run("stat -c %y " + files).out; }

  const std::filesystem::path sample = source_dir() / "tests/programs/samples/printing.a68";
};

TEST_F(Make, RebuildsUsersOnlyForAnIncompatibleInterfaceAndKeepsTheLastGoodFiles) {
  write("Makefile", makefile("printing d"));
  write("p.a68", program("p", "put int(sides); end line", "printing, d"));
  const auto module = [](const std::string& body) { return decs("d", body + " KEEP sides"); };
  write("d.a68", module("INT sides = 4"));
  EXPECT_EQ(build(), "made; 4\n");
  const std::string user = times("p.c"), interface = times("d.m"), c_file = times("d.c");

  // A compatible change: the module information keeps its time, and the user is not translated.
  write("d.a68", module("INT hidden := 7; INT sides = 4"));
  EXPECT_EQ(build(), "made; 4\n");
  EXPECT_EQ(times("p.c d.m"), user + interface);
  EXPECT_NE(times("d.c"), c_file);

  // A body that does not translate leaves the last good pair, and the seed, as they were.
  const std::string good = run("cat d.c d.m seed").out;
  write("d.a68", module("BITS b := 2r" + std::string(33, '1') + "; INT sides = 4"));
  EXPECT_THAT(build(), StartsWith("make failed: "));
  EXPECT_EQ(run("cat d.c d.m seed").out, good);
  EXPECT_EQ(run_program().out, "4\n");

  // An incompatible change draws new names: the old user cannot link with the new module.
  run("cp p.o old.o");
  write("d.a68", module("INT sides = 5"));
  EXPECT_EQ(build(), "made; 5\n");
  EXPECT_NE(times("p.c"), user);
  EXPECT_THAT(run("make -s CC='" + c_compilers().front() + "' old.o d.o printing.o; " +
                  c_compilers().front() + " -o stale old.o d.o printing.o $KIT/lib/liba68.a -lm")
                  .err,
              HasSubstr("undefined reference"));
}

// Each time one of the calls that write the new files fails, or is the last, make then mends what
// is left: no C file is newer than its source before the whole translation is in place.
TEST_F(Make, MendsWhatAKillOrAFailingDiskLeavesOfATranslation) {
  write("Makefile", makefile("printing d", "c"));
  write("p.a68", program("p", "put int(sides); end line", "printing, d"));
  write("d.a68", decs("d", "INT sides = 4 KEEP sides"));
  ASSERT_EQ(build(), "made; 4\n");
  write("d.a68", decs("d", "INT sides = 5 KEEP sides"));

  const auto check = [](const Sandbox& after, const Mishap& mishap) {
    EXPECT_EQ(build_in(after), "made; 5\n")
        << mishap.call << (mishap.killed ? " kills: " : " fails: ") << mishap.outcome.err;
  };
  EXPECT_GT(for_each_mishap(*this, "A68_NAMESEED=seed quarvel d.a68", check), 0);
}

// How a module delivers structures is part of its interface, so make translates the users again;
// and they deliver them as the module does, whatever options their own rules give.
TEST_F(Make, TranslatesTheUsersAgainAfterAnOptionThatChangesTheirC) {
  write("Makefile", makefile("printing d"));
  write("d.a68", decs("d",
                      "MODE POINT = STRUCT (INT x, y); PROC mk = (INT a, b) POINT: (a, b)\n"
                      "KEEP POINT, mk"));
  write("p.a68", program("p", "put int(x OF mk(3, 4)); end line", "printing, d"));
  EXPECT_EQ(build(), "made; 3\n");
  for (const char* options : {"OPTIONS_d=-r", "OPTIONS_p=-r", "OPTIONS_d=-r OPTIONS_p=-r", ""}) {
    SCOPED_TRACE(options);
    const std::string user = times("p.c");
    run("touch d.a68");
    EXPECT_EQ(build(options), "made; 3\n");
    EXPECT_NE(times("p.c"), user);
  }
}

TEST_F(Make, TranslationsThatShareASeedFileMayRunAtOnce) {
  std::string modules = "printing", uses = "printing", sum = "0";
  for (int k = 1; k <= 8; ++k) {
    const std::string name = "m" + std::to_string(k);
    write(name + ".a68",
          decs(name, "INT v" + name + " := " + std::to_string(k) + ";" + " PROC f" + name +
                         " = INT: v" + name + " KEEP v" + name + ", f" + name));
    modules += " " + name;
    uses += ", " + name;
    sum += " + f" + name;
  }
  write("Makefile", makefile(modules));
  write("p.a68", program("p", "put int(" + sum + "); end line", uses));
  constexpr int builds = 5;
  for (int build = 0; build < builds; ++build) {
    SCOPED_TRACE(build);
    run("rm -f *.c *.m *.o program; printf AAAAAAA >seed");
    const Outcome made = run("make -s -j8 2>&1");
    EXPECT_EQ(made.status, 0) << made.out;
    if (made.status != 0) continue;
    EXPECT_EQ(run_program().out, "36\n");
  }
}

// A translation that writes module information waits for the lock on its directory before it
// looks at the old files, and holds it until its last rename. Two translations of one module at
// once, with no seed file to take turns at, thus leave the pair of files that one of them made:
// the C of the seed A, whose module is named BAAAAAA, or that of B.
TEST_F(Make, TranslationsOfOneModuleTakeTheirTurns) {
  write("a/d.a68", decs("d", "INT a := 1 KEEP a"));
  write("b/d.a68", decs("d", "INT b := 2 KEEP b"));
  const Outcome both =
      run("exec 9<.; flock 9; quarvel -uname A a/d.a68 9<&- & quarvel -uname B b/d.a68 9<&- &"
          " sleep 1; ls -A >../locked; flock -u 9; wait");
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(read_file(path() / "../locked"), "a\nb\nprinting.a68\nseed\n");
  EXPECT_THAT(run("echo \"$(head -1 d.c) $(sed -n 3p d.m)\"").out,
              testing::AnyOf("/* UNAME:AAAAAAA */ BAAAAAA\n", "/* UNAME:BAAAAAA */ CAAAAAA\n"));
}

}  // namespace
}  // namespace test
