/*
 * Checks Agc_param, which reads and changes the heap's settings by keyword. Settings last beyond a
 * test, so each test leaves those it changed at their defaults.
 */
#include <gtest/gtest.h>

#include "a68library/Asupport/heap.h"

namespace {

TEST(HeapParameters, DefaultsAndSettings) {
  const std::pair<std::string, int> defaults[] = {{"MAX HEAP SIZE", 1073741824},
                                                  {"MIN HEAP SIZE", 1048576},
                                                  {"MIN SEGMENT SIZE", 4096},
                                                  {"HEAP INCREMENT", -256},
                                                  {"POLICY", 0}};
  for (const auto& [keyword, value] : defaults) {
    const std::string get = "GET " + keyword, set = "SET " + keyword;
    // The 9 must be ignored by GET; SET answers with the number it was given.
    EXPECT_EQ(Agc_param(get.c_str(), 9), value) << keyword;
    EXPECT_EQ(Agc_param(set.c_str(), 2), 2);
    EXPECT_EQ(Agc_param(get.c_str(), 9), 2) << keyword;
    Agc_param(set.c_str(), value);
  }
}

TEST(HeapParameters, Refusals) {
  for (const char* command : {"", "SET ", "get POLICY", "GET POLICY ", "SET THRESHOLD FUNCTION"}) {
    EXPECT_EQ(Agc_param(command, 1), -1) << command;
  }
  Agc_param("SET POLICY", 1);
  // SET echoes the 7 but does not keep it: the policy becomes 0, not the 1 set before.
  EXPECT_EQ(Agc_param("SET POLICY", 7), 7);
  EXPECT_EQ(Agc_param("GET POLICY", 0), 0);
}

TEST(HeapParameters, IncrementSetsTheNextThreshold) {
  // Being volatile, the pointer stays in memory where the collector can find it, which keeps the
  // block alive.
  void* volatile kept = Agc_nalloc(1, 100000);
  const auto threshold_with = [](int increment) {
    Agc_param("SET HEAP INCREMENT", increment);
    Agc_collect_now();
    return Agc_param("GET COLLECTION THRESHOLD", 0);
  };
  const int live = threshold_with(0);
  EXPECT_GE(live, 100000);
  EXPECT_NEAR(threshold_with(70000), live + 70000, 5000);
  // A negative increment counts in 256ths of the live bytes: -128 adds half, so 100000 live gives
  // 150000.
  EXPECT_NEAR(threshold_with(-128), live * 1.5, 5000);
  EXPECT_EQ(threshold_with(INT_MAX), INT_MAX);
  Agc_param("SET HEAP INCREMENT", -256);
  EXPECT_NE(kept, nullptr);
}

}  // namespace
