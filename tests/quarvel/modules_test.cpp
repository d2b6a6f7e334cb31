// Separate compilation: finding other modules, and translating a module again.

#include <sstream>

#include "tests/quarvel/fixture.h"

namespace test {
namespace {

// What a program that uses the module d is told when it cannot use d.
const std::string d_not_accessible = "(129) d not accessible here (at character 28)";
// The columns here and in `d_not_accessible` follow from the text that `program` builds: in
// "PROGRAM p CONTEXT VOID USE d" the d is character 28, and in "BEGIN k" the k is character 7. A
// change to `program` moves them.
const std::string k_not_declared = "(131) identifier k not declared (at character 7)";

// What a translation of d, or of a user of d, is told of the module information of d.
const std::string invalid_information = verdict(1, {"(261) Invalid module keeplist information"});
// A changed interface is only commented on: the translation still succeeds with status 0, whether
// the verdict is compatible or not.
const std::string interface_kept = verdict(0, {compatible});
const std::string interface_changed = verdict(0, {incompatible});
const std::string keep_list_changed =
    verdict(0, {"(324) 'd' keeplist incompatible with previous version", incompatible});

// `file` must be spelt as the translator found it, which is an absolute path for the working
// directory but "lib/old.m" for a library given as "lib".
std::string invalid_previous_version(const std::string& module, const std::string& file) {
  return "(262) An existing version of module '" + module +
         "' has invalid module information; remove " + file + " to start afresh";
}

class Modules : public Quarvel {
 protected:
  // The tests take `show` from the module printing. Its C must also be here, because `output`
  // links every C file in the directory.
  void SetUp() override { translate_printing(); }

  // Translates a DECS module, and moves its information file into `directory`.
  void install(const std::string& directory, const std::string& name,
               const std::string& body) const {
    // Since the information file is moved away, a later install of the same name finds no previous
    // version to compare with and is again expected to give a bare "0:". The C stays behind for
    // `output` to link.
    EXPECT_EQ(translate(name, decs(name, body)), "0:");
    run("mkdir -p " + directory + "; mv " + name + ".m " + directory);
  }

  // Gives the verdict instead of the output when the translation says anything at all, so that a
  // failed comparison shows the diagnostics. The program is named p, and replaces the p of an
  // earlier call.
  std::string output_of(const std::string& body, const std::string& uses,
                        const std::string& options = {}) const {
    const std::string result = translate("p", program("p", body, uses), options);
    return result == "0:" ? output() : result;
  }
};

TEST_F(Modules, AreSoughtAlongTheOptionsThenTheEnvironmentThenHere) {
  for (const char* directory : {"a", "b", "c", "here"}) install(directory, "d", "INT k = 1 KEEP k");
  // The directory odd/d.m has the right name but is no file, so the search has to pass over it.
  run("mv here/d.m .; mkdir -p odd/d.m");
  write("p.a68", program("p", "INT j = k; SKIP", "d"));
  // The later -dir comes before the earlier one, and both come before A68_DIR, which is searched
  // from left to right past directories that do not exist. In the last case a library that holds d
  // is not where a USE finds it; the copy in the working directory is taken.
  const std::pair<std::string, std::string> cases[] = {
      {"A68_DIR=a:b quarvel -dir b -dir c", "\"c/d.m\""},
      {"A68_DIR=none:a:b quarvel -dir odd", "\"a/d.m\""},
      {"A68_DIR=none quarvel -lib a", "/work/d.m\""},
  };
  for (const auto& [command, file] : cases) {
    EXPECT_EQ(verdict(run(command + " -uname A p.a68")), "0:");
    // The C records the path of each information file that was read, which shows which of the
    // copies was chosen.
    EXPECT_THAT(run("grep 'modinfo_files\\[' p.c").out, HasSubstr(file)) << command;
  }
  // With the local copy gone, the library still does not satisfy USE d.
  EXPECT_THAT(verdict(run("rm d.m; quarvel -lib a p.a68")),
              StartsWith(verdict(1, {d_not_accessible})));
}

TEST_F(Modules, FileNamesMayBeTruncated) {
  const std::string source = decs("longmodulename", "INT k = 7 KEEP k");
  // The first 8 characters of longmodulename are "longmodu", so the module matches its source
  // file. The user needs the same length to find the information file.
  EXPECT_EQ(translate("longmodu", source, "-f 8"), "0:");
  EXPECT_EQ(output_of("show(k)", "printing, longmodulename", "-filename_truncate 8"), "7\n");
  // With room for the whole name the two differ, which draws a comment but does not stop the
  // translation.
  EXPECT_EQ(translate("longmodu", source, "-f 99"),
            verdict(0, {"(337) module name does not match source filename"}));
  // A negative length still leaves one character, so the file l.a68 matches longmodulename.
  EXPECT_EQ(translate("l", source, "-f -5"), "0:");
}

TEST_F(Modules, AreInitialisedOnceEachTheLastUsedFirst) {
  // The module's only value is initialised by C code that prints the module's one-letter name, so
  // the output shows the order of initialisation.
  const auto announcing = [](const std::string& name, const std::string& uses) {
    const std::string code = "int putchar(int); RESULT = putchar('" + name + "');";
    return decs(name, "INT " + name + " := INT CODE \"" + code + "\" KEEP " + name, uses);
  };
  EXPECT_EQ(translate("a", announcing("a", "")), "0:");
  EXPECT_EQ(translate("b", announcing("b", "")), "0:");
  EXPECT_EQ(translate("c", announcing("c", "a")), "0:");
  // The list is worked through from its end: printing says nothing, c first needs a, then comes b,
  // and the a at the front is already done. That gives "acb", with a printed once although both p
  // and c use it.
  EXPECT_EQ(output_of("end line", "a, b, c, printing", "-v"), "acb\n");
  EXPECT_THAT(read("p.c"), testing::ContainsRegex("USE printing.*USE b.*USE a"));
  EXPECT_THAT(read("p.c"), testing::ContainsRegex("--- Imports from b ---.*End of imports from b"));
}

TEST_F(Modules, TheLibrarySuppliesWhatNothingDeclares) {
  // Both early and late keep k, and the test expects the 2 of late, so a later module hides the
  // same name in an earlier one, while `only` still comes from early.
  install("lib", "early", "INT k = 1, only = 5 KEEP k, only");
  install("lib", "late", "INT k = 2 KEEP k");
  install("lib", "modes", "MODE TRIPLE = [1:3] INT KEEP TRIPLE");
  install("lib", "words", "OP TWICE = (INT n) INT: 2 * n KEEP TWICE (INT)");
  install("lib", "signs", "PRIO ** = 8, // = 7; OP // = (INT a, b) INT: a - b KEEP // (INT, INT)");
  // With printing.m in the library, `show` too has to come from there. A file named just ".m" and
  // one without the suffix must be passed over without a diagnostic.
  run("mv printing.m lib; touch lib/.m lib/notes");

  const std::string body = R"(
      PROC inner = VOID: (show(k); show(only));
      inner;
      TRIPLE t; show(UPB t); show(TWICE 4); show(9 // 2))";
  // The program has no USE. The values are k from late, `only` from early, the upper bound of
  // TRIPLE, 2 * 4, and 9 - 2 by the operator that signs redefines. The last -lib replaces the one
  // before, since "none" on its own is complained of below.
  EXPECT_EQ(output_of(body, "", "-lib none -lib lib"), "2\n5\n3\n8\n7\n");
  EXPECT_EQ(verdict(run("A68_LIB=lib quarvel -uname A p.a68")), "0:");
  // The position is that of an identifier's last character: `show` fills columns 27 to 30 of its
  // line, and the k after the bracket is in column 32.
  const std::string show_not_declared = "(131) identifier show not declared (at character 30)";
  // -nolib also overrules the library that the environment names.
  EXPECT_THAT(verdict(run("A68_LIB=lib quarvel -nolib p.a68")),
              StartsWith(verdict(1, {show_not_declared})));
  EXPECT_THAT(
      verdict(quarvel("-lib none p.a68")),
      StartsWith(verdict(1, {"(816) Cannot open none as library directory", show_not_declared,
                             "(131) identifier k not declared (at character 32)"})));

  // One is a directory, and the other has a name of 33 characters, one more than the 32 to which
  // message 323 pads a module name.
  const std::string long_name = std::string(33, 'x') + ".m";
  run("mkdir lib/odd.m; cp lib/late.m lib/" + long_name);
  const auto unreadable = [](const std::string& file) {
    return "(817) Cannot read " + file + " as library module information file";
  };
  // Library files that cannot be read are reported and passed over; the rest of the library still
  // serves, and the status is 0.
  EXPECT_EQ(verdict(quarvel("-lib lib p.a68")),
            verdict(0, {unreadable("odd.m"), unreadable(long_name)}));
  write("lib/old.m", "7\n");
  // A file that can be read but holds invalid information fails the translation, yet the file
  // after it is still reported. The three appear in the order of their names.
  EXPECT_EQ(verdict(quarvel("-lib lib p.a68")),
            verdict(1, {unreadable("odd.m"), invalid_previous_version("old", "lib/old.m"),
                        unreadable(long_name)}));
}

TEST_F(Modules, ALibraryIdentifierCannotBeKept) {
  install("lib", "l", "INT k := 1 KEEP k");
  EXPECT_EQ(translate("d", decs("d", "INT j = 1 KEEP j, k"), "-lib lib"),
            verdict(1, {"(661) Compiler error: ENVIRONMENT (ASSERT) - assertion failure"}));
  // The failed translation must leave no information file that a user of d could pick up.
  EXPECT_FALSE(has("d.m"));
}

TEST_F(Modules, UsersNeedNoRetranslationWhileTheInterfaceHolds) {
  // This text is the same in both versions of d. What changes is the body before it: the values of
  // v and `hidden`, the result of f, and declarations that are not kept.
  const std::string keep = R"(
      MODE ROW = [1:2] INT;
      INT k = 3;
      PROC (INT) INT abs = ALIEN "abs" "#include <stdlib.h>";
      OP + = (BOOL a) INT: hidden
      KEEP ROW, k, v, f, abs, + (BOOL))";
  EXPECT_EQ(translate("d", decs("d", "INT v := 1, hidden := 2; PROC f = INT: 10;" + keep)), "0:");
  // The sum is 2 for the bound, 3 for k, 1 for v, 10 for f, 100 for abs, and 2 for the operator,
  // which delivers `hidden`: 118.
  EXPECT_EQ(output_of("ROW r; show(UPB r + k + v + f + abs(-100) + +TRUE)", "printing, d"),
            "118\n");

  const std::string modinfo = read("d.m");
  const std::string changed = "INT new; PROC g = INT: 20, f = INT: g; INT hidden := 4, v := 5;";
  EXPECT_EQ(translate("d", decs("d", changed + keep)), interface_kept);
  EXPECT_EQ(read("d.m"), modinfo);
  // The program is not translated again: its old C is compiled with the new d.c. Now v is 5, f
  // gives 20 and the operator 4, so the sum is 2 + 3 + 5 + 20 + 100 + 4 = 134.
  EXPECT_EQ(output(), "134\n");
}

TEST_F(Modules, EveryKindOfKeptDeclarationIsCompatibleWithItself) {
  // The second translation compares the source with the information that the first has just
  // written, so anything but "compatible" means that the kind of declaration does not survive
  // being written and read back.
  for (const std::string name : {"values", "shapes", "routines", "relay"}) {
    const std::string source = read_file(source_dir() / "tests/programs/keeping" / (name + ".a68"));
    EXPECT_EQ(translate(name, source), "0:");
    EXPECT_EQ(translate(name, source), interface_kept) << name;
  }
}

// Counted from 1.
std::string line(const std::string& text, int number) {
  // A number past the end of a text that ends with a newline gives an empty string, not an error.
  std::istringstream lines(text);
  std::string line;
  while (number-- > 0) std::getline(lines, line);
  return line;
}

TEST_F(Modules, AChangedInterfaceIsReportedAndTakesEffect) {
  struct Case {
    std::string before, after, verdict;
  };
  // The text is left open inside the C string, and a case completes it: with 3 it becomes "#define
  // K 3".
  const std::string alien = R"(INT k = ALIEN "K" "#define K )";
  // In every case k goes from 3 to 4. The first six leave the keep list alike but change what a
  // user may have built into its C, such as a constant's value or whether k is known at
  // translation time. The last two change the list itself, by making k a variable or by putting
  // other names before it.
  const Case cases[] = {
      {"INT k = 3 KEEP k", "INT k = 4 KEEP k", interface_changed},
      {"INT k = 3 KEEP k", "INT j := 4; INT k = j KEEP k", interface_changed},
      {"INT j := 3; INT k = j KEEP k", "INT k = 4 KEEP k", interface_changed},
      {alien + "3\" KEEP k", alien + "4\" KEEP k", interface_changed},
      {"PROC k = INT: 3 KEEP k", "PROC INT j := INT: 4; PROC INT k = j KEEP k", interface_changed},
      {"PROC INT j := INT: 3; PROC INT k = j KEEP k", "PROC k = INT: 4 KEEP k", interface_changed},
      {"INT k = 3 KEEP k", "INT k := 4 KEEP k", keep_list_changed},
      {"INT k := 3 KEEP k", "INT j, k := 4; PROC f = INT: 1 KEEP j, f, k", keep_list_changed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    // The information left by the case before would otherwise be compared with this case's first
    // version.
    run("rm -f d.m");
    EXPECT_EQ(translate("d", decs("d", c.before)), "0:");
    EXPECT_EQ(translate("p", program("p", "show(k)", "printing, d")), "0:");
    // This must be read before the next translation replaces the file, as the old names are needed
    // below.
    const std::string before = read("d.m");
    EXPECT_EQ(translate("d", decs("d", c.after)), c.verdict);
    // A user that holds the old interface does not link: the module and its spec are renamed.
    EXPECT_THAT(output(), HasSubstr("undefined reference to `" + line(before, 3) + "'"));
    for (int renamed : {3, 22}) EXPECT_NE(line(read("d.m"), renamed), line(before, renamed));
    // The same source again is compatible, so the new names are drawn once, and a program
    // translated afterwards links.
    EXPECT_EQ(translate("d", decs("d", c.after)), interface_kept);
    EXPECT_EQ(output_of("show(k)", "printing, d"), "4\n");
  }
}

// A module is translated to deliver structured values as the modules that it uses do, which must
// agree among themselves, and it must name lengths as they do; but only where what they keep
// depends on it. Its module information says what it has followed.
TEST_F(Modules, AModuleFollowsThoseThatItUsesOrIsRefused) {
  // f delivers a row, so -r matters to whoever uses it. In the same way l keeps a LONG INT and
  // depends on -long, while n is translated with both options but keeps nothing that depends on
  // either.
  const std::string rows = "PROC f = [] INT: (1, 2) KEEP f";
  EXPECT_EQ(translate("a", decs("a", rows)), "0:");
  EXPECT_EQ(translate("b", decs("b", rows), "-r"), "0:");
  EXPECT_EQ(translate("l", decs("l", "LONG INT h := LENG 3 KEEP h"), "-long"), "0:");
  EXPECT_EQ(translate("n", decs("n", "PROC g = (INT i) INT: i KEEP g"), "-r -long"), "0:");
  struct Case {
    std::string options, uses, verdict, recorded;
  };
  // The way structured values are delivered is taken from the modules used, even against the
  // module's own options: "-r" with a records nothing. Where they do not care, as with l, its own
  // -r stands. Lengths are not followed but must agree, so l is refused unless -long is given.
  const Case cases[] = {
      {"", "b", "0:", "-return_structs"},
      {"-r", "a", "0:", ""},
      {"-long", "l, b", "0:", "-long -return_structs"},
      {"-r -long", "l", "0:", "-long -return_structs"},
      {"", "a, n", "0:", ""},
      {"", "a, b",
       verdict(1, {"(332) Modules 'a' and 'b' deliver structured values in different ways "
                   "(-return_structs)"})},
      {"", "a, l",
       verdict(1, {"(331) Module 'l' was translated with the other of -long and -short"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options + " USE " + c.uses);
    run("rm -f c.m");
    EXPECT_EQ(translate("c", decs("c", "INT k = 4 KEEP k", c.uses), c.options), c.verdict);
    if (c.verdict == "0:") {
      EXPECT_EQ(line(read("c.m"), 14), c.recorded);
    } else {
      EXPECT_FALSE(has("c.m"));
    }
  }

  // How the users of a module made before the options were recorded reach its rows is not known.
  run("sed -i '1s/9/8/;14d' b.m");
  EXPECT_EQ(translate("c", decs("c", "INT k = 4 KEEP k", "b")),
            verdict(1, {"(333) Module 'b' was translated before its options were recorded; "
                        "translate it again"}));
  // Translating b again restores its options but counts as an incompatible change; after it c is
  // accepted without any option of its own.
  EXPECT_EQ(translate("b", decs("b", rows), "-r"),
            verdict(0, {"(330) Options do not match those of previous version", incompatible}));
  EXPECT_EQ(translate("c", decs("c", "INT k = 4 KEEP k", "b")), "0:");
}

TEST_F(Modules, AKeepListMayGrowAtItsEnd) {
  EXPECT_EQ(translate("d", decs("d", "INT a := 1, b := 2 KEEP a")), "0:");
  EXPECT_EQ(output_of("show(a)", "printing, d"), "1\n");
  // With -keeplist an addition after the last kept name is compatible, so the old program still
  // links and prints 1 below without being translated again.
  EXPECT_EQ(translate("d", decs("d", "INT a := 1, b := 2 KEEP a, b"), "-keeplist"), interface_kept);
  EXPECT_EQ(output(), "1\n");
  EXPECT_EQ(output_of("show(b)", "printing, d"), "2\n");
  // Taking the name away again is incompatible, since a user may already depend on b.
  EXPECT_EQ(translate("d", decs("d", "INT a := 1, b := 2 KEEP a"), "-keeplist"), keep_list_changed);
}

TEST_F(Modules, APreviousVersionThatIsDamagedOrDifferent) {
  // `edit` is a sed script that spoils a good d.m. The three verdicts are for a program that uses
  // d, for d translated over the spoilt file, and for d translated once more.
  struct Case {
    std::string edit, as_used, as_previous, next_time;
  };
  const std::string damaged = invalid_previous_version("d", (path() / "d.m").string());
  // The message pads the module name to 32 characters, hence 31 blanks after the d.
  const std::string missing =
      verdict(1, {"(323) 'd" + std::string(31, ' ') + "' not found in previous version of module",
                  incompatible});
  // A user and a retranslation do not mind the same things. A changed order or context goes
  // unnoticed by the user but makes d incompatible, while a count lowered along with the missing
  // last line stops the user and not d. Where the second translation of d says "compatible", the
  // first has replaced the spoilt file; where it repeats the error, that file is still in place.
  const Case cases[] = {
      {"1s/9/10/", verdict(1, {damaged, d_not_accessible, k_not_declared}), verdict(1, {damaged}),
       verdict(1, {damaged})},
      {"$d", invalid_information, invalid_information, invalid_information},
      {"24s/1/0/;$d", invalid_information, interface_kept, interface_kept},
      {"$s/ffffff/fftfff/", invalid_information, interface_changed, interface_kept},
      {"21s/^01/0e/", invalid_information, keep_list_changed, interface_kept},
      {"15s/d/e/", invalid_information, missing, missing},
      {"16s/0/1/", "0:", verdict(0, {"(328) Keeplist order has changed", incompatible}),
       interface_kept},
      {"12,13s/ /X/", "0:",
       verdict(0, {"(334) Local context does not match that of previous version",
                   "(335) Prelude context does not match that of previous version", incompatible}),
       interface_kept},
      {"11s/-1/1/", verdict(1, {d_not_accessible, k_not_declared}),
       verdict(0, {"(321) Previous version is not a DECS module", incompatible}), interface_kept},
      // Nothing that d keeps depends on its options.
      {"14s/^$/-return_structs -long/", "0:", interface_kept, interface_kept},
      {"1s/9/8/;14d", "0:", interface_kept, interface_kept},
      {"14s/^$/-lib/", invalid_information, invalid_information, invalid_information},
  };
  const std::string source = decs("d", "INT k := 1 KEEP k");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    run("rm -f d.m");
    translate("d", source);
    run("sed -i '" + c.edit + "' d.m");
    // Taken after the edit and before any translation. Inside the loop `damaged` is the content of
    // the spoilt file, no longer the message of that name above.
    const std::string damaged = read("d.m"), c_text = read("d.c"), seed = read("seed");
    EXPECT_EQ(translate("p", program("p", "k := 2", "d")), c.as_used);
    EXPECT_EQ(translate("d", source), c.as_previous);
    EXPECT_EQ(translate("d", source), c.next_time);
    // What the users were made from stays, until the damaged file is removed.
    if (c.next_time.starts_with("1:")) {
      EXPECT_EQ(read("d.m"), damaged);
      EXPECT_EQ(read("d.c"), c_text);
      // A refused translation draws no unique names. This covers the program as well, since it was
      // translated after the seed was read.
      EXPECT_EQ(read("seed"), seed);
      // Removing the file, as the message advises, is enough: d translates as if for the first
      // time.
      EXPECT_EQ(verdict(run("rm d.m; A68_NAMESEED=seed quarvel d.a68")), "0:");
    }
  }
  // The last case ended with a fresh d.m from a DECS module, and here a program of the same name
  // meets it.
  EXPECT_EQ(translate("d", program("d", "SKIP")),
            verdict(0, {"(322) Previous version is a DECS module"}));
  // d.a68 is a program by now, and it is given the same advice, naming the same file.
  EXPECT_THAT(run("sed -i 1s/9/10/ d.m; A68_NAMESEED=seed quarvel d.a68").err,
              HasSubstr("; remove " + (path() / "d.m").string() + " to start afresh"));
}

// Whatever would reach a user's C, or be dropped unread, is refused before it does.
TEST_F(Modules, DamageThatCanBeSeenIsFatal) {
  const std::string edits[] = {
      "3s/^./(/",
      "22s/^./ /",
      "25s/^./\\x00/",
      "25s/^\\(..\\)./\\1\\r/",
      "25s/^..../(){}/",
      "25s/^\\(...\\)./\\1 /",
      "25s/^\\(.\\{7\\}\\)./\\1x/",
      "25s/^\\(.\\{12\\}\\)./\\1T/",
      "$a junk",
  };
  const std::string source = decs("d", "INT k := 1 KEEP k");
  for (const std::string& edit : edits) {
    SCOPED_TRACE(edit);
    run("rm -f d.m");
    translate("d", source);
    run("sed -i '" + edit + "' d.m");
    EXPECT_EQ(translate("p", program("p", "k := 2", "d")), invalid_information);
    // Unlike some of the damage in the test before, none of this may be mended by translating d
    // again.
    EXPECT_EQ(translate("d", source), invalid_information);
  }
}

// Reading them would never end, or never begin.
TEST_F(Modules, DevicesAndFifosAreRefusedAtOnce) {
  const std::string not_found = verdict(1, {"(250) The source file could not be found"});
  // The cases run in this order in one directory: each rm clears away the link or FIFO that the
  // case before left as d.m. The device has no end, and a FIFO without a writer blocks whoever
  // opens it to read, so the timeout turns a hang into a wrong status instead of a test that never
  // finishes. The third case meets the FIFO as the previous version of d, the last two as the
  // source.
  const std::pair<std::string, std::string> cases[] = {
      {"ln -sf /dev/zero d.m; timeout 20 $Q p.a68", invalid_information},
      {"rm d.m; mkfifo d.m; timeout 20 $Q p.a68", invalid_information},
      {"rm d.m; mkfifo d.m; timeout 20 $Q d.a68", invalid_information},
      {"ln -s /dev/zero s.a68; timeout 20 $Q s.a68", not_found},
      {"mkfifo f.a68; timeout 20 $Q f.a68", not_found},
  };
  write("d.a68", decs("d", "INT k := 1 KEEP k"));
  write("p.a68", program("p", "k := 2", "d"));
  for (const auto& [command, result] : cases)
    EXPECT_EQ(verdict(run("Q='quarvel -uname A'; " + command)), result) << command;
}

}  // namespace
}  // namespace test
