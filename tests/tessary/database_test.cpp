// The database files: what is written for what was read, and that no mishap loses them.

#include <gmock/gmock.h>

#include "tests/support/mishaps.h"
#include "tests/support/sandbox.h"

namespace {

using testing::AnyOf;
using testing::HasSubstr;

const std::string version = "Version 2109930912\n";

std::string repeated(int count, char c) { return std::string(count, c); }

// Reads a database and writes it again.
std::string rewritten(const test::Sandbox& box, const std::string& records) {
  box.write("modules.kvd", version + records);
  const test::Outcome outcome = box.run("tessary", "SAVE\nQUIT\n");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  return box.read("modules.kvd").substr(version.size());
}

TEST(Database, IsWrittenInOneFormThatReadsBackTheSame) {
  const std::string a = repeated(36, 'a'), b = repeated(37, 'b'), path = repeated(300, 'p');
  const std::pair<std::string, std::string> cases[] = {
      {"Define  x\r\n  \" a \"~\r\n \"~\"\"\r\nDefine e \"\"",
       "Define x \" a ~\"\"\nDefine e \"\"\n"},
      {"Define x \"" + repeated(200, 'v') + "\"\n", "Define x \"" + repeated(68, 'v') + "\"~\n\"" +
                                                        repeated(77, 'v') + "\"~\n\"" +
                                                        repeated(55, 'v') + "\"\n"},
      {"Define " + path + " \"v\"\n", "Define " + path + " \"\"~\n\"v\"\n"},
      {"Decs m 7 " + path + " *2\nAttribute m ---+-+ S " + path,
       "Decs m 1 " + path + " *2 \nAttribute m ---+-+-- S\n " + path + "\n"},
      {"Define Initfile5 \"x\"\n", "Define Initfile5 \"x\"\n"},
      {"Define t \"x\"  \nDecs a 1 ?\nDecs b 0 ?\nUses a\n",
       "Define t \"x\"\nDecs a 1 ?\nDecs b 2 ?\nUses a.\n"},
      {"Decs " + a + " 0 ? Decs " + b + " 0 ? Uses " + a + ". Prog p 0 p.a68\nUses " + a + "," + b +
           " %X\nAttribute gone +------- on\n",
       "Decs " + a + " 1 ?\nDecs " + b + " 2 ?\nUses " + a + ".\nProg p 3 p.a68 \nUses " + a +
           ",\n     " + b + "%X.\n"},
  };
  for (const auto& [records, written] : cases) {
    const test::Sandbox box;
    EXPECT_EQ(rewritten(box, records), written);
    EXPECT_EQ(rewritten(box, written), written);
  }
}

// A line end may stand before any item of a record, but for a question mark, a star pair and the
// comma after a module that is used.
TEST(Database, ReadsARecordThatGoesOnOverLines) {
  const std::pair<std::string, std::string> cases[] = {
      {"Decs a\n1 ?\nDecs c 1 c.a68\nProg\np\n1\np.a68 *X\nUses a,\nc.\nAttribute p\n-+\non\n",
       "Decs c 1 c.a68 \nDecs a 1 ?\nProg p 2 p.a68 *X \nUses a,c.\nAttribute p -+------ on\n"},
      {"Decs a 1 ?\nUses\nb %X ,\nc.\n", "Decs c 1 ?\nDecs b 1 ?\nDecs a 2 ?\nUses b%X,c.\n"},
      {"Define\nx\n\n  \"v\"~\n\"w\"\nDecs a 1 ?\nUses b,\nDiag\n",
       "Define x \"vw\"\nDecs Diag 1 ?\nDecs b 1 ?\nDecs a 2 ?\nUses b,Diag.\n"},
  };
  for (const auto& [records, written] : cases) {
    const test::Sandbox box;
    EXPECT_EQ(rewritten(box, records), written);
  }
}

TEST(Database, TakesNothingOverFromItsInitialiseFilesTwice) {
  const test::Sandbox box;
  box.write("outer.kvd", version + "Initialise inner\nDefine dir1 \"\"\nDefine kept \"out\"\n");
  box.write("inner.kvd", version + "Decs a 1 ?\nDecs b 2 ?\nUses a.\n");
  const std::string written =
      "Initialise outer\nDefine dir1 \"src/\"\nDecs a 1 ?\nDecs b 2 ?\nUses a.\n";
  EXPECT_EQ(rewritten(box, "Initialise outer\nDefine dir1 \"src/\"\n"), written);
  EXPECT_EQ(rewritten(box, written), written);
}

TEST(Database, IsLeftAloneIfDamaged) {
  const std::pair<std::string, std::string> cases[] = {
      {"Version 1\nDecs a 1 ?", "Database is out of date."},
      {version + "Stop ask Jo first", "ask Jo first"},
      {version + "Dec a 1 ?", "Error in database: Dec not recognised."},
      {version + "Uses a.", "Error in database: Uses not recognised."},
      {version + "Decs a 1 ?\nUses b,", "Error in database: Uses not recognised."},
      {version + "Decs a a.a68\nDecs b 1 ?", "Error in database: Decs not recognised."},
      {version + "Decs\"b 1 ?", "Error in database: Decs not recognised."},
      {version + "Decs a 1\n?", "Error in database: Decs not recognised."},
      {version + "Decs a 1 ?\nUses!b.", "Error in database: Uses not recognised."},
      {version + "Decs a 1 ?\nUses b c.", "Error in database: Uses not recognised."},
      {version + "Decs a 1 a.a68 *\nDecs b 1 ?", "Error in database: * not recognised."},
      {version + "Define q \"abc\"~\nDecs b 1 b.a68", "Error in database: Define not recognised."},
      {version + "Define q \"abc\"~", "Error in database: Define not recognised."},
      {version + "Define q\nDecs b 1 b.a68", "Error in database: Define not recognised."},
      {version + "Decs b 1 b.a68\nDecs b 2 c.a68", "Error in database: module b recorded twice."},
      {version + "Decs a 1 ?\nAttribute a ---+\nDecs b 1 ?",
       "Error in database: b not recognised."},
      {version + "Decs a 1\n\n  a.a68\n*X", "Error in database: *X not recognised."},
      {version + "Define on \"x\"", "Symbol on is local and cannot be re-defined."},
      {version + "Detach gone", "Detached file gone.aux not found."},
      {version + "Initialise ./modules", "Error in database: ./modules.kvd includes itself."},
  };
  for (const auto& [text, message] : cases) {
    const test::Sandbox box;
    box.write("modules.kvd", text);
    const test::Outcome outcome = box.run("tessary", "DEFINE x 1\nEXIT\n");
    EXPECT_EQ(outcome.status, 254);
    EXPECT_THAT(outcome.err, HasSubstr('"' + message + '"'));
    EXPECT_EQ(box.read("modules.kvd"), text);
  }
}

// A circle is broken where the warning names the module met again, and the modules beside it are
// levelled by the uses that are left.
TEST(Database, LevelsTheModulesBesideACircle) {
  const test::Sandbox box;
  const std::string records =
      "Decs a 1 ?\nUses b.\nDecs b 1 ?\nUses a.\nDecs d 1 ?\nUses a.\nDecs e 1 ?\nUses d.\n";
  box.write("modules.kvd", version + records);
  const test::Outcome outcome = box.run("tessary", "ANALYSELEVELS\nSAVE\nQUIT\n");
  EXPECT_THAT(outcome.out, HasSubstr("Warning:- module a is used recursively?\n"
                                     "Number of decs modules    = 4\n"
                                     "Number of program modules = 0\n"
                                     "Maximum level             = 3\n"
                                     "Recursive modules present.\n"));
  EXPECT_THAT(outcome.out, HasSubstr("Number of levels 3\nLevel analysis:-\n"
                                     "  1  1 modules\n  2  2 modules\n  3  1 modules\n"));
  EXPECT_EQ(box.read("modules.kvd"),
            version +
                "Decs a 1 ?\nUses b.\nDecs d 2 ?\nUses a.\nDecs b 2 ?\nUses a.\nDecs e 3 ?\n"
                "Uses d.\n");
}

// Each module uses the two before it, so there are more paths than any walk could follow.
TEST(Database, MayBeVeryDeep) {
  constexpr int depth = 30000;
  std::string text = version + "Define auto_version \"on\"\nDecs m0 0 s\nDecs m1 0 s\n";
  for (int i = 2; i <= depth; ++i)
    text += (i < depth ? "Decs m" : "Prog m") + std::to_string(i) + " 0 s\nUses m" +
            std::to_string(i - 1) + ",m" + std::to_string(i - 2) + ".\n";
  const test::Sandbox box;
  box.write("modules.kvd", text);
  const test::Outcome outcome =
      box.run("ulimit -s 256; tessary", "SETQUERY off\nCOMPILE m0\nSL\nREBUILD\nSM m30000\nEXIT\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_THAT(outcome.out, HasSubstr("Maximum level             = 30000\n"));
  EXPECT_THAT(outcome.out, HasSubstr("Pending links :-\n    m30000 debug"));
}

// Whatever goes wrong, each of `files` is as it was or as it should be, and one that stays as it
// was is accounted for by a message. A database file that was there is as it should be unless the
// program was killed: a save that fails leaves the work to be saved at the end of the input.
void expect_whole_or_nothing(const test::Sandbox& before, const std::string& input,
                             const std::vector<std::string>& files) {
  const test::Sandbox undisturbed;
  undisturbed.run("cp -r '" + before.path().string() + "'/. .; tessary", input);
  const auto content = [](const test::Sandbox& box, const std::string& file) {
    return box.has(file) ? box.read(file) : "absent";
  };
  for (const std::string& file : files)
    ASSERT_NE(content(before, file), content(undisturbed, file));

  const auto check = [&](const test::Sandbox& after, const test::Mishap& mishap) {
    for (const std::string& file : files) {
      SCOPED_TRACE(file + " after " + mishap.call + "\n" + mishap.outcome.out);
      if (content(after, file) == content(undisturbed, file)) continue;
      EXPECT_EQ(content(after, file), content(before, file));
      if (mishap.killed) continue;
      const bool database = file.ends_with(".kvd") || file.ends_with(".aux");
      EXPECT_FALSE(database && before.has(file)) << "the work is lost";
      EXPECT_THAT(mishap.outcome.out + mishap.outcome.err,
                  AnyOf(HasSubstr("error writing"), HasSubstr("Tidyup :-")));
      EXPECT_EQ(after.run("ls -A | grep '^[.]'").out, "");
    }
    // A sync that failed may leave a rename that is not yet on the disk; nothing else may.
    EXPECT_TRUE(mishap.call.starts_with("fsync") || mishap.unsynced.empty()) << mishap.unsynced;
    if (after.has("modules.kvd")) {
      EXPECT_EQ(after.run("tessary", "EXIT\n").status, 0);
    }
  };
  EXPECT_GE(test::for_each_mishap(before, "tessary", check, input), 3 * std::ssize(files));
}

TEST(Mishaps, SpareANewDatabase) {
  expect_whole_or_nothing(test::Sandbox(), "y\nEXIT\n", {"modules.kvd"});
}

TEST(Mishaps, SpareADatabaseThatIsBeingDetached) {
  const test::Sandbox box;
  box.write("modules.kvd", version + "Decs a 1 ?\n");
  expect_whole_or_nothing(box, "DETACH\nEXIT\n", {"modules.kvd", "modules.kvo", "modules.aux"});
}

TEST(Mishaps, SpareADetachedDatabase) {
  const test::Sandbox box;
  box.write("modules.kvd", version + "Detach modules\nAttribute a +------- on\n");
  box.write("modules.aux", version + "Decs a 1 ?\nDecs b 1 ?\n");
  expect_whole_or_nothing(box, "REMOVEMODULE a\ny\nEXIT\n",
                          {"modules.kvd", "modules.kvo", "modules.aux", "modules.auo"});
}

TEST(Mishaps, SpareTheSourceOfAVersionModule) {
  const test::Sandbox box;
  box.write("modules.kvd",
            version + "Define dir1 \"\"\nDecs v 1 v.a68\nAttribute v ------+- off\n");
  box.write("v.a68", "DECS v CONTEXT VOID:\nSTR v_number = \"1\"\nKEEP v_number\nFINISH\n");
  expect_whole_or_nothing(box, "UPDATE\ny\nQUIT\ny\n", {"v.a68", "v.a6o"});
}

// The disk goes bad at any point of an EXIT, and is made well before EXIT is typed again. Each file
// is then saved, and its backup is what it replaced.
TEST(Mishaps, KeepTheBackupsOfWhatARetriedExitReplaces) {
  const std::string main = version + "Define v \"1\"\nDetach b\n";
  const std::string detached = version + "Decs a 1 ?\nDecs c 1 ?\n";
  const std::string input = "DEFINE v 2\nREMOVEMODULE a\ny\nEXIT\n!rm stuck\nEXIT\n";
  const test::Sandbox box, undisturbed;
  for (const test::Sandbox* sandbox : {&box, &undisturbed}) {
    sandbox->write("b.kvd", main);
    sandbox->write("b.aux", detached);
    sandbox->write("stuck", "");
  }
  undisturbed.run("tessary b", input);
  ASSERT_NE(undisturbed.read("b.kvd"), main);
  ASSERT_NE(undisturbed.read("b.aux"), detached);

  const auto check = [&](const test::Sandbox& after, const test::Mishap& mishap) {
    SCOPED_TRACE("the disk went bad at " + mishap.call + "\n" + mishap.outcome.out +
                 mishap.outcome.err);
    const auto content = [&](const std::string& file) {
      return after.has(file) ? after.read(file) : "absent";
    };
    EXPECT_EQ(content("b.kvd"), undisturbed.read("b.kvd"));
    EXPECT_EQ(content("b.aux"), undisturbed.read("b.aux"));
    EXPECT_EQ(content("b.kvo"), main);
    EXPECT_EQ(content("b.auo"), detached);
  };
  EXPECT_GE(test::for_each_stuck_disk(box, "tessary b", "stuck", check, input), 10);
}

// The terminal is closed at any moment of a session. The work of each command that it has finished
// is saved, and nothing that it had begun.
TEST(Mishaps, SaveTheWorkOfASessionWhoseTerminalIsClosed) {
  constexpr int hangup = 1, hangup_status = 129;
  const test::Sandbox box;
  box.write("r.kvd", version + "Decs a 1 ?\n");
  const std::string input = "LOG l\nDEFINE x 1\nSHOWMODULE a\nREMOVEMODULE a\ny\nSM\nEXIT\n";
  const auto check = [&](const test::Sandbox& after, const test::Mishap& mishap) {
    const std::string said = mishap.outcome.out;
    SCOPED_TRACE("the terminal was closed at " + mishap.call + "\n" + said + mishap.outcome.err);
    EXPECT_EQ(mishap.outcome.status, hangup_status);
    const auto finished = [&](int commands) {
      std::size_t prompts = 0;
      for (std::size_t at = 0; (at = said.find("Kv <-", at)) != said.npos; ++at) ++prompts;
      return prompts > static_cast<std::size_t>(commands);
    };
    std::string expected = version;
    if (!finished(4)) expected += "Decs a 1 ?\n";
    if (finished(2)) expected += "Define x \"1\"\n";
    EXPECT_EQ(after.read("r.kvd"), expected);
  };
  EXPECT_GE(test::for_each_signal(box, "tessary r", hangup, check, input), 10);
}

// Another session saves a change of its own at any moment of this one's EXIT. Each session's work
// is then in the file, or that session has been told that it could not be saved there.
TEST(Mishaps, SpareTheWorkOfTwoSessionsThatSaveAtOnce) {
  const test::Sandbox box;
  box.write("r.kvd", version);
  box.write("b", "DEFINE fromb 2\nEXIT\n");
  const auto kept_or_told = [](const std::string& database, const std::string& define,
                               const std::string& said) {
    return database.find(define) != database.npos ||
           said.find("written by another session") != said.npos;
  };
  const auto check = [&](const test::Sandbox& after, const test::Mishap& mishap) {
    SCOPED_TRACE("another session saved at " + mishap.call);
    const std::string database = after.read("r.kvd");
    EXPECT_TRUE(kept_or_told(database, "froma", mishap.outcome.out + mishap.outcome.err))
        << database << mishap.outcome.out << mishap.outcome.err;
    EXPECT_TRUE(kept_or_told(database, "fromb", after.read("said.b"))) << database;
  };
  EXPECT_GE(test::for_each_rival(box, "tessary r", "tessary r <b >said.b 2>&1", check,
                                 "DEFINE froma 1\nEXIT\n"),
            5);
}

}  // namespace
