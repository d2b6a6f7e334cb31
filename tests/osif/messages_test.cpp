/*
 * Checks how a message number and its parameters become text, which messages the current level
 * shows, and when the default procedure ends the process. The remaining tests cover heap
 * parameters and the chain of component lines. A small message group defined here supplies the
 * ordinary and the faulty cases.
 */
#include "osif/messages.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "osif/errors.h"
#include "osif/heap.h"
#include "osif/signals.h"
#include "osif/startup.h"
#include "tests/osif/log.h"

namespace osif {
namespace {

// Number 1 appears twice and the later entry wins. Number 2 is left undefined, and 9 lies beyond
// the group's limit of 4.
constexpr MessageDefinition definitions[] = {
    {1, class_info, "replaced"},
    {1, class_error, "* and *"},
    {3, class_info, "<*"},
    {9, class_info, "outside"},
};
constexpr MessageGroup group{"g", 4, definitions};

TEST(Messages, TranslationFillsPlaceholdersOrSaysWhyNot) {
  // With the "<" of message 3 this fills max_message_length exactly, so one more character is too
  // long. The limit does not hold for a direct message, which passes at twice the length.
  const std::string longest(max_message_length - 1, 'x');
  const struct {
    MessageRef message;
    MsgParams params;
    MessageClass msg_class;
    std::string text;
  } cases[] = {
      {make_message(1, group), {"a*", "b"}, class_error, "a* and b"},
      {make_message(1, group), {"a"}, 0, "translate_msg:  g - insufficient parameters"},
      {make_message(1, group), {"a", "b", "c"}, 0, "translate_msg:  g - too many parameters"},
      {make_message(3, group), {longest}, class_info, "<" + longest},
      {make_message(3, group), {longest + "x"}, 0, "translate_msg:  g - message too long"},
      {make_message(9, group), {}, 0, "translate_msg:  g - number out of range"},
      {make_message(-3, group), {}, 0, "translate_msg:  g - unset message number"},
      {make_message(2, group), {}, 0, "translate_msg:  direct call - UPB params must be 1"},
      {direct_warning, {longest + longest}, class_warning, longest + longest},
      {make_message(16, os_signals), {}, class_out_info, "user defined signal 1"},
  };
  for (const auto& c : cases) {
    const MessageEntry entry = translate_msg(c.message, c.params);
    EXPECT_EQ(entry.text, c.text);
    EXPECT_EQ(entry.msg_class, c.msg_class) << c.text;
  }
}

TEST(Messages, TheLevelDecidesWhatIsVisible) {
  for (const int level : {2, 1, 0}) {
    // This is a global, and it stays at 0 when the loop ends.
    message_level = level;
    EXPECT_TRUE(msg_is_info(direct_out_info));
    EXPECT_EQ(msg_to_stderr(direct_verbose_error), level >= 1);
    EXPECT_EQ(msg_is_warning(direct_debug_warning), level >= 2);
  }
}

TEST(MessagesDeathTest, TheDefaultProcedureStopsOnlyAtVisibleErrors) {
  const auto report = [] {
    // A hidden error neither prints nor exits, and a warning prints and returns. The anchored
    // pattern below proves both, as it allows no other text.
    default_msgproc(direct_verbose_error, {"hidden"});
    default_msgproc(direct_warning, {"warned"});
    // The reason is taken from errno, so it is set directly before the report.
    errno = ENOENT;
    raise_errno(OsError::open_failed, "f", default_msgproc);
  };
  EXPECT_EXIT(report(), testing::ExitedWithCode(254),
              "^warned\nerror opening file \"f\" - file or directory does not exist\n$");
}

TEST(Messages, AnErrorWithoutANameIsShownByNumber) {
  errno = 4000;
  EXPECT_EQ(errno_text(), "failed with \"errno\" = 4000");
}

TEST(HeapParameters, RefusalsAreReportedAndTheRestAreSet) {
  test::Log log;
  set_gc_params({{"policy", 1}, {"MIN SEGMENT SIZE", 8192}, {"HEAP INCREMENT", -1}}, log);
  EXPECT_EQ(get_gc_param("MIN SEGMENT SIZE", log), 8192);
  // Setting -1 was not reported, but reading it back is, so the result alone does not tell a
  // stored -1 from a refusal.
  EXPECT_EQ(get_gc_param("HEAP INCREMENT", log), -1);
  EXPECT_EQ(log.take(),
            "error in 'set_gc_params' ('policy')\nerror in 'get_gc_param' ('HEAP INCREMENT')\n");
}

TEST(Startup, AComponentHasOneLineInTheChain) {
  register_components({"twice", "twice"});
  int lines = 0;
  for_each_module_line([&](std::string_view line) { lines += line.starts_with("QUOR twice "); });
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace osif
