#include "ostools/basics/test_mode.h"

#include "osif/heap.h"
#include "ostools/basics/text.h"

namespace ostools {

void TestMode::set_test_mode(ToolkitOptions switches) {
  switches_ = switches;
  if (shares_option(switches_, suppress_gc_diagnostics)) osif::set_gc_diagnostics(0);
}

void TestMode::set_test_mode(bool all) {
  ToolkitOptions switches;
  if (all)
    for (const TestSwitch& test_switch : test_switches) add_options(switches, test_switch.option);
  set_test_mode(switches);
}

void TestMode::set_test_mode(const char*) {
  raise_text("Options supplied by text not implemented");
}

bool TestMode::suspension_suppressed() const {
  return shares_option(switches_, suppress_suspension);
}

std::string TestMode::version_text(int number) const {
  return shares_option(switches_, suppress_versions) ? "*VN*" : std::to_string(number);
}

std::int64_t TestMode::test_time(std::int64_t time) const {
  return shares_option(switches_, suppress_times) ? 0 : time;
}

std::string TestMode::test_name(std::string_view file_name) const {
  return std::string(shares_option(switches_, suppress_file_names) ? "*file*" : file_name);
}

std::string TestMode::test_file_name(const osif::OsFile& file) const {
  return test_name(osif::file_name(file));
}

}  // namespace ostools
