/*
 * Runs the file layer against real files, each test in a sandbox directory of its own. Most calls
 * are given the fixture's log as their error procedure, so a test can check both the returned
 * status and the exact message. Taking the log empties it, so a comparison covers what was
 * reported since the last one, in order of the calls. Replacement and locking are checked from
 * outside as well, with shell commands that show contents, permissions and leftover files.
 */
#include "osif/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>

#include "osif/lock.h"
#include "osif/replace.h"
#include "tests/osif/log.h"
#include "tests/support/sandbox.h"

namespace osif {
namespace {

namespace fs = std::filesystem;

class Files : public testing::Test {
 protected:
  // Calls made in this process need the full path, while commands given to box.run name the same
  // files relative to the sandbox.
  std::string at(const char* name) const { return box.path() / name; }
  // The option -A shows hidden names too, so a temporary file left behind would appear here.
  std::string listing() const { return box.run("ls -A").out; }

  test::Sandbox box;
  test::Log log;
};

// Each piece is followed by "+" if the line goes on, and by "|" if it has ended.
TEST_F(Files, LinesComeInPiecesThatFitTheBuffer) {
  // A buffer of 4 yields at most 3 characters a piece. In "abc\nx\n" the first piece is full
  // before the newline is seen, so the line ends with an empty piece: "abc+|". A carriage return
  // is dropped only directly before a newline, and a last line without a newline still counts as
  // ended.
  const std::pair<const char*, const char*> cases[] = {
      {"ab\n\ncd", "ab||cd|"},       {"abcdefg\n", "abc+def+g|"},   {"abc\nx\n", "abc+|x|"},
      {"a\r\nb\rc\r", "a|b\rc+\r|"}, {"ab\r\nabc\r\n", "ab|abc+|"}, {"", ""},
  };
  for (const auto& [content, expected] : cases) {
    box.write("f", content);
    const OsFile file = open_file(at("f"), read_access, log);
    std::string pieces;
    char buffer[4];
    int count;
    for (IoStatus status; (status = read_line(file, buffer, count, log)) != io_end_of_file;)
      pieces += std::string(buffer, count) + (status == io_done ? '|' : '+');
    EXPECT_EQ(pieces, expected);
  }
}

TEST_F(Files, TheEndOfAFileIsNotRemembered) {
  // Opening for append comes first because it creates the file that the reader then opens.
  const OsFile writer = open_file(at("f"), append_access, log);
  const OsFile reader = open_file(at("f"), read_access, log);
  std::string line;
  EXPECT_EQ(read_line(reader, line, log), io_end_of_file);
  write_buf(writer, std::string(100000, 'x') + "\n", log);
  // The writer may still hold the text in its own buffer, so it is pushed out before the reader
  // looks again. The same reader must then go on past the end it has already met.
  update_disk(writer, log);
  EXPECT_EQ(read_line(reader, line, log), io_done);
  EXPECT_EQ(line.size(), 100000u);
}

TEST_F(Files, BlocksAreReadFromAnyPosition) {
  const OsFile file = open_file(at("f"), write_update_access, log);
  write_buf(file, "0123456789", log);
  set_pos(file, 6, log);
  char buffer[8];
  int count = 0;
  std::int64_t position = 0;
  // Eight bytes are asked for and only four follow position 6. The status is end of file, yet
  // count and buffer hold those four, so a caller must use them before stopping. The position is
  // then 6 + 4 = 10.
  EXPECT_EQ(read_buf(file, buffer, count, log), io_end_of_file);
  EXPECT_EQ(std::string(buffer, count), "6789");
  get_file_position(file, position, log);
  EXPECT_EQ(position, 10);
  EXPECT_EQ(get_file_details(file, log)->st_size, 10);
}

TEST_F(Files, AFailureIsToldInTheResultAndToTheProcedure) {
  EXPECT_FALSE(open_file("/no/such", read_access, log));
  // This device opens normally and refuses data only when it arrives. The short text stays
  // buffered, so the write succeeds and the failure first shows when the file is closed.
  OsFile full = open_file("/dev/full", write_access, log);
  EXPECT_EQ(write_buf(full, "short", log), io_done);
  EXPECT_EQ(close_file(full, log), io_error);
  // Closing has left the variable without a file even though the close failed, and then even an
  // empty write is refused.
  EXPECT_EQ(write_buf(full, "", log), io_error);
  EXPECT_FALSE(read_file("/", log));
  EXPECT_EQ(delete_file("/no/such", log), io_error);
  EXPECT_EQ(rename_file("/no/such", "/no/other", log), io_error);
  EXPECT_EQ(make_temp_filename("/no/such", "x", log), "");
  EXPECT_FALSE(open_dir("/no/such", log));
  EXPECT_FALSE(get_file_details("/no/such", log));
  EXPECT_EQ(log.take(), R"(error opening file "/no/such" - file or directory does not exist
error closing file "/dev/full" - no space left on disk
'nil_file passed to 'write_buf'
error reading buffer from file "/" - invalid directory operation
error deleting file "/no/such" - file or directory does not exist
error in 'rename_file' ('file or directory does not exist')
error in 'make_temp_filename' ('file or directory does not exist')
error in 'open_dir' ('file or directory does not exist')
)");
}

// A device or a pipe could give without end, or never answer.
TEST_F(Files, AWholeFileIsReadOnlyFromAnOrdinaryFile) {
  ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", at("zeros"));
  EXPECT_FALSE(read_file(at("pipe"), log));
  EXPECT_FALSE(read_text_file(at("zeros"), log));
  EXPECT_EQ(log.take(), "error opening file \"" + at("pipe") +
                            "\" - not an ordinary file\nerror opening file \"" + at("zeros") +
                            "\" - not an ordinary file\n");
}

TEST_F(Files, ADirectoryListsItsTemporaryFiles) {
  const fs::path first = make_temp_filename(box.path(), "t", log);
  const fs::path second = make_temp_filename(box.path(), "t", log);
  const OsDirectory directory = open_dir(box.path(), log);
  std::set<std::string> names;
  // An empty name marks the end of the directory. The set removes any dependence on the order in
  // which entries come.
  for (std::string name; !(name = read_dir(directory, ignore_msg)).empty();) names.insert(name);
  EXPECT_EQ(names, (std::set<std::string>{".", "..", first.filename(), second.filename()}));
  EXPECT_NE(first, second);
}

TEST_F(Files, AReplacementKeepsPermissionsAndLinks) {
  box.run("mkdir d; echo old >d/f; chmod 751 d/f; ln -s d/f link; ln -s d/new dangling");
  // Writing through a link must change its target and leave the link in place, also where the
  // target does not exist yet. The listing marks links with @ and executables with *, which shows
  // both that and the kept mode 751.
  EXPECT_EQ(replace_file(at("link"), "one ", log), io_done);
  EXPECT_EQ(replace_file(at("dangling"), "two ", log), io_done);
  EXPECT_EQ(box.run("cat d/f d/new; stat -c %a d/f; ls -AF . d").out,
            "one two 751\n.:\nd/\ndangling@\nlink@\n\nd:\nf*\nnew\n");
  EXPECT_TRUE(same_file(at("link"), at("d/../d/f")));
  EXPECT_TRUE(same_file(at("later"), at("./later")));
  EXPECT_FALSE(same_file(at("link"), at("dangling")));
}

// A process that locked one directory under two names would wait for itself.
TEST_F(Files, EveryNameOfAFileGivesOneLock) {
  box.run("mkdir d; echo old >d/f; ln -s d/f link");
  const fs::path before = fs::current_path();
  // The relative names below are resolved against the working directory, which belongs to the
  // whole process and is therefore put back before the check.
  fs::current_path(box.path() / "d");
  const std::string names[] = {"f", "./f", "new", at("d/f"), at("d/../d/new"), at("link")};
  std::set<std::string> locks;
  for (const std::string& name : names) locks.insert(lock_for_file(name));
  fs::current_path(before);
  // Six spellings, one of a file that does not exist, shrink to a single entry: the real path of
  // the directory that holds the file.
  EXPECT_EQ(locks, std::set<std::string>{fs::canonical(box.path() / "d")});
}

TEST_F(Files, AReplacementTakesThePermissionsAskedFor) {
  box.run("umask 022; echo old >old; chmod 644 old");
  // The requested 0600 wins over the 644 of the existing file and over what a new file would get
  // by default.
  for (const char* name : {"old", "new"})
    EXPECT_EQ(replace_file(at(name), "x", log, {.permissions = 0600, .durable = true}), io_done);
  EXPECT_EQ(box.run("stat -c '%n %a' old new; ls -A").out, "old 600\nnew 600\nnew\nold\n");
}

TEST_F(Files, NothingChangesUntilAStagedFileIsCommitted) {
  box.write("f", "old");
  // The unnamed object dies at the end of the statement without a commit, so its text must vanish
  // and leave no file behind.
  StagedFile(at("f"), "dropped", log);
  // The name is already taken by the old file, so a commit that insists on a new one fails.
  EXPECT_EQ(StagedFile(at("f"), "second", log).commit_new(ignore_msg), io_error);
  StagedFile staged(at("f"), "new", log);
  EXPECT_EQ(box.read("f"), "old");
  EXPECT_EQ(staged.commit(log), io_done);
  EXPECT_EQ(box.read("f"), "new");
  EXPECT_EQ(listing(), "f\n");

  EXPECT_EQ(replace_file("/dev/full", "x", log), io_error);
  EXPECT_EQ(replace_file("/no/such", "x", log), io_error);
  EXPECT_EQ(log.take(), R"(error writing to file "/dev/full" - no space left on disk
error opening file "/no/such" - file or directory does not exist
)");
}

}  // namespace
}  // namespace osif
