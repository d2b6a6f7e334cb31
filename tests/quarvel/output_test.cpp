// The files that a translation leaves, their unique names, and what a bad disk can do to them.

#include <regex>
#include <set>

#include "tests/quarvel/fixture.h"
#include "tests/support/mishaps.h"

namespace test {
namespace {

using Output = Quarvel;

const std::string trivial = program("p", "SKIP");

// A bits denotation is first found too big by the code generator.
const std::string too_big = "BITS b := 2r" + std::string(33, '1');
// The front end accepts this, and the code generator refuses it.
const std::string jump_in_routine = "PROC f = VOID: (PROC VOID q; l: q := GOTO l; SKIP)";
const std::string jump_refused = "(900) Goto in proc context not implemented";

const std::string name_differs = "(337) module name does not match source filename";

TEST_F(Output, IsNamedAfterTheSourceAndFramed) {
  write("a*/\"p\\.x.a68", trivial);
  EXPECT_EQ(verdict(run(R"(A68_DIR='"\' quarvel -line -uname Q 'a*/"p\.x.a68')")),
            verdict(0, {name_differs}));
  const std::string c_text = read("\"p\\.x.c");
  EXPECT_THAT(c_text, StartsWith("/* UNAME:QAAAAAA */\n"));
  EXPECT_THAT(c_text, HasSubstr("\n#line 2 \"\\\"p\\\\.x.a68\"\n"));
  EXPECT_THAT(c_text, HasSubstr("\n/* end of translation of a* /\"p\\.x.a68 */\n"));
  EXPECT_EQ(output(), "");
}

TEST_F(Output, AnyByteMayStandInCText) {
  translate_printing();
  const std::string source = program("p", "INT c = ALIEN \"'\x1a'\" \"/**/\"; show(c)", "printing");
  EXPECT_EQ(translate("p", source, "-cstream file"), "0:");
  EXPECT_EQ(output(), "26\n");
}

TEST_F(Output, TemporaryStreamsGoUnlessTheyAreTraced) {
  EXPECT_EQ(translate("p", program("p", jump_in_routine + "; SKIP"), "-cstream file"),
            verdict(1, {jump_refused}));
  EXPECT_EQ(files(), "p.a68 seed\n");
  EXPECT_EQ(read("seed"), "AAAAAAA");

  EXPECT_EQ(translate("p", trivial, "-cstream file -d 4 -m coutput"), "0:");
  EXPECT_EQ(files(), "p.a68 p.c seed\n");
  EXPECT_EQ(translate("p", trivial, "-cstream file -d 5 -m coutput"), "0:");
  EXPECT_THAT(run("cat p.streams-*/p.0").out, StartsWith("/* UNAME:"));
  EXPECT_EQ(run("stat -c %a p.streams-*").out, "700\n");
}

// In the directory of the source and in /tmp, where anyone may have put them.
TEST_F(Output, TemporaryFilesNeverTouchWhatBearsTheirNames) {
  const std::string name = "h" + std::to_string(getpid()), in_tmp = "/tmp/" + name;
  write(name + ".a68", program(name, "SKIP"));
  write(name + ".3", "mine");
  write("victim", "mine too");
  run("ln -s victim " + name + ".5; for f in 3 5 c; do ln -sf $PWD/victim " + in_tmp + ".$f; done");
  for (const char* options : {"-cstream file", "-cstream file -tmp", "-tmp"})
    EXPECT_EQ(verdict(quarvel(std::string("-uname A ") + options + " " + name + ".a68")), "0:")
        << options;
  EXPECT_EQ(read(name + ".3") + read("victim"), "minemine too");
  EXPECT_EQ(run("readlink " + name + ".5 " + in_tmp + ".3 " + in_tmp + ".5").out,
            "victim\n" + (path() / "victim").string() + "\n" + (path() / "victim").string() + "\n");
  EXPECT_THAT(read_file(in_tmp + ".c"), StartsWith("/* UNAME:AAAAAAA */"));
  run("rm -f " + in_tmp + ".*");
}

// Opening a FIFO at the name of an output would hold the translation up until a reader came, and
// then give the reader the file. It is refused, here and in /tmp, and where a link there leads.
TEST_F(Output, AFifoAtTheNameOfAnOutputIsRefusedAndLeftAlone) {
  const std::string name = "f" + std::to_string(getpid()), in_tmp = "/tmp/" + name;
  const std::string c_refused = "(703) Cannot create c body file - ";
  const std::string modinfo_refused = "(700) Cannot create modinfo file - " + name + ".m";
  struct Case {
    std::string fifo, options, refusal;
  };
  const Case cases[] = {
      {name + ".c", "", c_refused + name + ".c"},
      {"pipe", "", c_refused + name + ".c"},
      {in_tmp + ".c", "-tmp", c_refused + in_tmp + ".c"},
      {in_tmp + ".c", "-tmp -cstream file", c_refused + in_tmp + ".c"},
      {name + ".m", "-dir old", modinfo_refused},
      {name + ".m", "-dir old -check", modinfo_refused},
  };
  write(name + ".a68", decs(name, "INT k := 1 KEEP k"));
  ASSERT_EQ(verdict(quarvel(name + ".a68")), "0:");
  run("mkdir old; mv " + name + ".m old; rm " + name + ".c");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fifo + " " + c.options);
    run("mkfifo " + c.fifo + (c.fifo == "pipe" ? "; ln -s pipe " + name + ".c" : ""));
    const Outcome outcome = run("A68_NAMESEED=seed timeout 20 quarvel " + c.options + " " + name +
                                ".a68; echo $?; test -p " + c.fifo);
    EXPECT_EQ(outcome.status, 0) << "no longer a FIFO";
    EXPECT_EQ(outcome.out, "1\n");
    EXPECT_THAT(outcome.err, HasSubstr(c.refusal));
    run("rm -f pipe " + c.fifo + " " + name + ".c");
  }
  EXPECT_EQ(files(), name + ".a68 old seed\n");
  EXPECT_EQ(run("echo " + in_tmp + ".*").out, in_tmp + ".*\n");
}

TEST_F(Output, CheckAndTmpLeaveOnlyTheModuleInformationHere) {
  const std::string name = "p" + std::to_string(getpid());
  const std::string source = decs(name, "INT x := 1 KEEP x");
  EXPECT_EQ(translate(name, source, "-check -cstream file"), "0:");
  EXPECT_NE(read("seed"), "AAAAAAA");
  EXPECT_EQ(translate(name, source, "-tmp"), verdict(0, {compatible}));
  EXPECT_TRUE(std::filesystem::remove("/tmp/" + name + ".c"));
  EXPECT_EQ(files(), name + ".a68 " + name + ".m seed\n");
}

TEST_F(Output, NeverReplacesTheSource) {
  struct Case {
    std::string file, source, options, verdict;
  };
  const Case cases[] = {
      {"p.c", trivial, "", verdict(1, {"(703) Cannot create c body file - p.c"})},
      {"p.5", trivial, "-cstream file", "0:"},
      {"q.m", decs("d", "INT x = 1 KEEP x"), "",
       verdict(1, {name_differs, "(700) Cannot create modinfo file - q.m"})},
  };
  for (const Case& c : cases) {
    write(c.file, c.source);
    EXPECT_EQ(verdict(quarvel(c.options + " ./" + c.file)), c.verdict);
    EXPECT_EQ(read(c.file), c.source);
  }
}

TEST_F(Output, SeedsComeFromThreeOriginsOrFallBack) {
  struct Case {
    std::string command, verdict, seed;
  };
  const auto drawn_afresh = [](const std::string& why) {
    return verdict(0, {why, "(813) Using unique name \"AAAAAAA\""});
  };
  const std::string no_seed_file = "(801) Cannot open unique name seed file for reading - ";
  const Case cases[] = {
      {"echo KLMNOPQRS >s; VANTEL_NAMESEED=s quarvel", "0:", "KLMNOPQ (from seed file) "},
      {"VANTEL_NAMESEED=none A68_NAMESEED=seed quarvel", "0:", "AAAAAAA (from seed file) "},
      {"echo BAAAAAA >s; A68_NAMESEED=s quarvel -uname X -uname seedfile",
       "0:", "BAAAAAA (from seed file) "},
      {"quarvel -uname XYZABCDEF", "0:", "XYZABCD ( from -uname option )"},
      {"quarvel -uname cfile", "0:", "XYZABCD (from previously generated C) "},
      {"mkdir old; echo '/* UNAME:OLDSEED */' >old/p.c; A68_CDIR=none:old quarvel -uname cfile",
       "0:", "OLDSEED (from previously generated C) "},
      {"echo '/* UNAME:' >p.c; quarvel -uname cfile -cdir old", "0:", "OLDSEED (from previously"},
      {"quarvel -uname ZZZZZZZ", verdict(0, {"(800) Unique name wraparound"}), "ZZZZZZZ ( from"},
      {"quarvel", drawn_afresh(no_seed_file + "no seed file is named"),
       "AAAAAAA (other name seeds not available) "},
      {"A68_NAMESEED=unreadable quarvel", drawn_afresh(no_seed_file + "\"unreadable\""),
       "AAAAAAA (other"},
      {"echo abcdefg >s; A68_NAMESEED=s quarvel",
       drawn_afresh("(803) Invalid character in unique name seed"), "AAAAAAA (other"},
      {"printf ABC >s; A68_NAMESEED=s quarvel",
       drawn_afresh("(814) Invalid unique name in seed file"), "AAAAAAA (other"},
      {"rm p.c; quarvel -uname cfile",
       drawn_afresh("(812) Cannot open existing C file for reading name seed"), "AAAAAAA (other"},
      {"echo '/* UNAME:OLDSEED' >p.c; quarvel -uname cfile",
       drawn_afresh("(815) Unrecognised C file header"), "AAAAAAA (other"},
  };
  write("p.a68", trivial);
  run("mkdir unreadable");
  for (const Case& c : cases) {
    EXPECT_EQ(verdict(run(c.command + " p.a68")), c.verdict) << c.command;
    EXPECT_THAT(read("p.c"), StartsWith("/* UNAME:" + c.seed.substr(0, 7) + " */\n")) << c.command;
    EXPECT_THAT(read("p.c"), HasSubstr("name_seed = \"" + c.seed)) << c.command;
  }
  EXPECT_EQ(read("s"), "ABC");

  write("seed", "ZZAAAAA and more");
  translate("d", decs("d", "INT i := 0 KEEP i"));
  EXPECT_EQ(read("seed"), "DABAAAA");
  EXPECT_THAT(read("d.c"), HasSubstr(" i_DABAAAA;"));  // The last name drawn.
}

// A seed file here that gives way to AAAAAAA is not held on to while the module information is
// written beside it.
TEST_F(Output, ASeedFileThatGivesWayHoldsNothingUp) {
  write("seed", "abcdefg");
  write("d.a68", decs("d", "INT k := 1 KEEP k"));
  EXPECT_EQ(verdict(run("A68_NAMESEED=seed timeout 20 quarvel d.a68")),
            verdict(0, {"(803) Invalid character in unique name seed",
                        "(813) Using unique name \"AAAAAAA\""}));
  EXPECT_EQ(read("seed"), "abcdefg");
}

// The names that a new module draws first, its own and its spec's, the lines of seven capitals in
// its module information, count on from the seed: the first letter varies fastest, through every
// capital, and after ZZZZZZZ, the last name, they begin again.
TEST_F(Output, NamesCountOnFromTheSeed) {
  struct Case {
    std::string seed, names, verdict;
  };
  const Case cases[] = {
      {"AAAAAAA", "BAAAAAA CAAAAAA", "0:"},
      {"YAAAAAA", "ZAAAAAA ABAAAAA", "0:"},
      {"ZYAAAAA", "AZAAAAA BZAAAAA", "0:"},
      {"ZZAAAAA", "AABAAAA BABAAAA", "0:"},
      {"YZZZZZZ", "ZZZZZZZ AAAAAAA", verdict(0, {"(800) Unique name wraparound"})},
  };
  write("d.a68", decs("d", "INT k := 1 KEEP k"));
  for (const Case& c : cases) {
    EXPECT_EQ(verdict(run("rm -f d.m; quarvel -uname " + c.seed + " d.a68")), c.verdict) << c.seed;
    EXPECT_EQ(run("echo $(grep -x '[A-Z]\\{7\\}' d.m)").out, c.names + "\n") << c.seed;
  }
}

TEST_F(Output, AFailedTranslationLeavesEveryFileAsItWas) {
  translate_printing();
  EXPECT_EQ(translate("a", decs("a", "INT x := 1 KEEP x")), "0:");
  const std::string before = run("cat a.c a.m seed").out;
  const std::pair<std::string, std::string> failures[] = {
      {"INT x := 1; " + too_big + " KEEP x",
       verdict(1, {"(301) Bits denotation too big (at character 57)"})},
      {"INT x := 1; " + jump_in_routine + " KEEP x", verdict(1, {jump_refused, compatible})},
  };
  for (const auto& [body, result] : failures) {
    EXPECT_EQ(translate("a", decs("a", body)), result);
    EXPECT_EQ(run("cat a.c a.m seed").out, before) << body;
  }
  EXPECT_EQ(translate("b", decs("b", "INT y := 2 KEEP y")), "0:");
  EXPECT_EQ(translate("a", decs("a", "INT x := 1 KEEP x")), verdict(0, {compatible}));
  EXPECT_EQ(translate("p", program("p", "show(x + y)", "printing, a, b")), "0:");
  EXPECT_EQ(output(), "3\n");
}

TEST_F(Output, ASeedFileThatIsNotThereIsMadeAndAdvanced) {
  const auto translate_with = [this](const std::string& name, const std::string& source) {
    write(name + ".a68", source);
    return run("A68_NAMESEED=fresh quarvel " + name + ".a68");
  };
  const Outcome first = translate_with("a", decs("a", "INT x := 1 KEEP x"));
  EXPECT_EQ(verdict(first), verdict(0, {"(801) Cannot open unique name seed file for reading - "
                                        "\"fresh\", which is made now"}));
  EXPECT_THAT(first.err, HasSubstr("\"fresh\", which is made now"));
  EXPECT_THAT(read("a.c"), HasSubstr("name_seed = \"AAAAAAA (from seed file) "));
  EXPECT_EQ(verdict(translate_with("b", decs("b", "INT y := 2 KEEP y"))), "0:");
  EXPECT_EQ(verdict(translate_with("p", program("p", "x := y", "a, b"))), "0:");
  EXPECT_EQ(output(), "");
}

// The C file holds the time of its translation, so two of the same second show it.
TEST_F(Output, AFileThatComesOutTheSameKeepsItsTime) {
  const std::string source = decs("d", "INT k := 1 KEEP k");
  EXPECT_EQ(translate("d", source, "-uname A"), "0:");
  const auto text = [this] { return run("cat d.c d.m").out; };
  const auto times = [this] { return run("stat -c %y d.c d.m").out; };
  for (int attempt = 0; attempt < 20; ++attempt) {
    const std::string text_before = text(), times_before = times();
    EXPECT_EQ(translate("d", source, "-uname A"), verdict(0, {compatible}));
    if (text() != text_before) continue;
    EXPECT_EQ(times(), times_before);
    return;
  }
  ADD_FAILURE() << "no two translations fell in one second";
}

TEST_F(Output, ARepeatedSeedSkipsTheNamesTakenOver) {
  const std::string source = decs("d", R"(
      OP + = (BOOL a, b) INT: 1;
      OP - = (BOOL a, b) INT: (a + b) + 1;
      OP * = (BOOL a, b) INT: (a - b) + 1
      KEEP + (BOOL, BOOL), * (BOOL, BOOL))");
  EXPECT_EQ(translate("d", source, "-uname AAAAAAD"), "0:");
  const std::string first = run("grep -v A_config d.c").out;
  EXPECT_EQ(translate("d", source, "-uname cfile"), verdict(0, {compatible}));
  EXPECT_EQ(run("grep -v A_config d.c").out, first);
}

// Retranslates a changed module, with a mishap at each step of reading and writing its files.
class Mishaps : public Quarvel, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ASSERT_EQ(translate("d", decs("d", "INT a := 1 KEEP a")), "0:");
    write("d.a68", decs("d", "INT a, b KEEP a, b"));
    copy(path(), finished.path());
    ASSERT_EQ(verdict(finished.run(command)),
              verdict(0, {"(324) 'd' keeplist incompatible with previous version", incompatible}));
  }

  // Whether the mishap left a file new, and if so as the translation without it did.
  bool is_new(const Sandbox& after, const std::string& file) const {
    const bool is_old = after.read(file) == read(file);
    EXPECT_TRUE(is_old || content(after, file) == content(finished, file)) << file;
    return !is_old;
  }

  // A file as it reads without the times and the directory, which differ from run to run.
  static std::string content(const Sandbox& box, const std::string& file) {
    return box.run("grep -v 'A_config\\|^[0-9]\\{10\\}$' " + file).out;
  }

  // The status and the last diagnostic, with the name of a stream file, which differs from one
  // run to the next, as a pattern.
  static std::string ending(const Outcome& outcome) {
    const std::string result = verdict(outcome);
    const std::size_t last = result.rfind(" | ");
    const std::string ending =
        result.substr(0, 3) + result.substr(last == std::string::npos ? 3 : last + 3);
    static const std::regex stream_file(R"(d\.streams-[^/]*/d\.[0-9]+)");
    return std::regex_replace(ending, stream_file, "d.streams-*/d.*");
  }

  const std::string command =
      std::string("A68_NAMESEED=seed quarvel -cstream ") + GetParam() + " d.a68";
  const Sandbox finished;
};

TEST_P(Mishaps, LeaveEachFileWholeAndAreReported) {
  std::set<std::string> verdicts;
  for_each_mishap(*this, command, [&](const Sandbox& after, const Mishap& mishap) {
    SCOPED_TRACE(mishap.call + (mishap.killed ? " kills: " : " fails: ") + mishap.outcome.err);
    const bool new_seed = is_new(after, "seed"), new_modinfo = is_new(after, "d.m"),
               new_c = is_new(after, "d.c");
    // No file holds names that a later translation may draw, and a C file that is in place has
    // its module information.
    EXPECT_TRUE(new_seed || !(new_modinfo || new_c));
    EXPECT_TRUE(new_modinfo || !new_c);
    if (mishap.killed) return;
    EXPECT_TRUE(mishap.call.starts_with("fsync") || mishap.unsynced.empty()) << mishap.unsynced;

    verdicts.insert(ending(mishap.outcome));
    const bool complete = new_modinfo && new_c;
    EXPECT_TRUE(mishap.outcome.status != 0 || complete);
    // A directory that cannot be synced once the files are in place leaves them there, with an
    // error. Nothing else leaves new files behind an error.
    if (mishap.call == "fsync of a directory") {
      EXPECT_NE(mishap.outcome.status, 0);
      EXPECT_EQ(new_modinfo, new_c);
    } else {
      EXPECT_TRUE(mishap.outcome.status == 0 || !complete);
    }
    EXPECT_EQ(after.run("echo $(ls -A)").out, "d.a68 d.c d.m seed\n");
  });

  std::set<std::string> expected = {
      R"(1: (709) write error on d "error writing to file "d.c" - no space left on disk")",
      R"(1: (750) Output file full - d.m)",
      R"(1: (802) Cannot write unique name seed file - error writing to file "seed" - no space )"
      R"(left on disk)",
  };
  if (GetParam() == std::string("file")) {
    for (const char* failing : {"writing to", "closing"})
      expected.insert(R"(1: (714) write error on stream file "error )" + std::string(failing) +
                      R"( file "d.streams-*/d.*" - no space left on disk")");
  }
  EXPECT_EQ(verdicts, expected);
}

// A file that has lost its end is never taken for the whole: the translation either fails and
// leaves its files as they were, or comes out as it would have.
TEST_P(Mishaps, NeverTakeAFileThatReadsBackShortForTheWhole) {
  std::set<std::string> verdicts;
  for_each_short_read(*this, command, [&](const Sandbox& after, const Mishap& mishap) {
    SCOPED_TRACE(mishap.outcome.err);
    verdicts.insert(ending(mishap.outcome));
    // A seed file that is too short gives way, with a warning, to the seed AAAAAAA.
    if (mishap.outcome.err.find("(814)") != std::string::npos) return;
    const bool new_modinfo = is_new(after, "d.m"), new_c = is_new(after, "d.c");
    EXPECT_EQ(new_modinfo && new_c, mishap.outcome.status == 0);
    EXPECT_EQ(new_modinfo, new_c);
    EXPECT_EQ(after.run("echo $(ls -A)").out, "d.a68 d.c d.m seed\n");
  });

  std::set<std::string> expected = {"0: (320) Incompatible with previous version of module",
                                    "1: (261) Invalid module keeplist information"};
  if (GetParam() == std::string("file"))
    expected.insert(R"(1: (716) read error on stream file "d.streams-*/d.*")");
  EXPECT_EQ(verdicts, expected);
}

INSTANTIATE_TEST_SUITE_P(Streams, Mishaps, testing::Values("memory", "file"));

}  // namespace
}  // namespace test
