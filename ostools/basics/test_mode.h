// Switches that make a program's output the same from run to run. Whoever prints a time, a version
// or a file's name passes it through here first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "osif/files.h"
#include "ostools/basics/options.h"

namespace ostools {

constexpr ToolkitOptions suppress_suspension = option(1);
constexpr ToolkitOptions suppress_versions = option(2);
constexpr ToolkitOptions suppress_times = option(3);
constexpr ToolkitOptions suppress_file_names = option(4);
constexpr ToolkitOptions suppress_gc_diagnostics = option(5);

struct TestSwitch {
  ToolkitOptions option;
  std::string_view description;
};

constexpr TestSwitch test_switches[] = {
    {suppress_suspension, "Suppress input file suspension after an error"},
    {suppress_versions, "Suppress the output of library version numbers"},
    {suppress_times, "Suppress the output of dates and times"},
    {suppress_file_names, "Suppress file version numbers"},
    {suppress_gc_diagnostics, "Suppress garbage collector diagnostics"},
};

class TestMode {
 public:
  void set_test_mode(ToolkitOptions switches);
  void set_test_mode(bool all);

  // Switches cannot be named in a text: this is a system error.
  void set_test_mode(const char* text);

  bool suspension_suppressed() const;
  std::string version_text(int number) const;
  std::int64_t test_time(std::int64_t time) const;
  std::string test_name(std::string_view file_name) const;
  std::string test_file_name(const osif::OsFile& file) const;

 private:
  ToolkitOptions switches_;
};

}  // namespace ostools
