/*
 * Checks the lines that the module chain gives for modules, components and configuration records.
 * The lines are gathered by a line procedure that appends them to a vector. The chain belongs to
 * the process and grows from test to test, so the tests look only at its ends.
 */
#include "a68library/Asupport/chain.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

std::string to_string(A68_VC text) { return {text.data, static_cast<size_t>(text.upb)}; }

A_LINEPROC appending_to(Lines& lines) {
  const auto append = [](A68_VC line, void* to) {
    static_cast<Lines*>(to)->push_back(to_string(line));
  };
  return {{.fn_nonglobal = append}, &lines};
}

Lines chain_lines() {
  // What the chain refers to must survive a collection to be seen in the walk.
  Agc_collect_now();
  Lines lines;
  walk_module_chain(appending_to(lines));
  return lines;
}

TEST(ModuleChain, ShortensOnlyWellFormedStamps) {
  // A null second member means that the stamp comes back unchanged. The first line stops before
  // the seconds, at 13:01; the second stamp has no seconds and keeps its dollar.
  const std::pair<const char*, const char*> cases[] = {
      {"$Id: ossignals.a68,v 34.2 1995/03/29 13:01:38 ann Exp $",
       "QUOR ossignals 34.2 1995/03/29 13:01"},
      {"$Id: m.a68,v 1.3 10:20 $", "QUOR m 1.3 10:20 $"},
      {"$Id:", nullptr},
      {"$Id$", nullptr},
      {"$Id: nodot 10:20:30 $", nullptr},
      {"$Id: m.a68,v", nullptr},
      {"$Id: m.a68,v 1.3 $", nullptr},
  };
  for (const auto& [stamp, line] : cases) {
    register_module({}, A_c_string_view(stamp));
    EXPECT_EQ(chain_lines().back(), line ? line : stamp);
  }
}

TEST(ModuleChain, DescribesTheConfiguration) {
  const auto line = [](const char* version, const char* seed, const char* time) {
    const A_CONFIG_INFO info{"", time, version, seed};
    return to_string(config_line({A_config_record, {}, &info}, A_c_string_view("m")));
  };
  EXPECT_EQ(line("Vantel_", "ABC", "Thu Mar  2 09:18:26 2000"), "m  Vantel_ ABC  2-Mar-2000 09:18");
  // The seed is cut to seven characters, and a time not in the long form is kept as it stands.
  EXPECT_EQ(line("Other_34.5", "ABCDEFGH", "today"), "m  Other_34.5 ABCDEFG today");
  EXPECT_EQ(to_string(config_line({A_config_text, A_c_string_view("own")}, A_c_string_view("m"))),
            "m  own");
}

TEST(ModuleChain, HookSeesOnlyLaterLines) {
  // The hook stays set after the test, so its vector must outlive it.
  static Lines seen;
  register_module({}, A_c_string_view("early"));
  set_chain_hook(appending_to(seen));
  register_component("late");
  register_component("late");
  EXPECT_THAT(seen, testing::ElementsAre("Initialisation sequence - configuration information:",
                                         "QUOR late 34.5"));
  const Lines lines = chain_lines();
  EXPECT_THAT(lines.front(), testing::StartsWith("Start of the ALGOL68 Brix Module chain - "));
  EXPECT_THAT(Lines(lines.end() - 2, lines.end()), testing::ElementsAre("early", "QUOR late 34.5"));
}

}  // namespace
