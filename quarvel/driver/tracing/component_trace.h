// The running commentary of one component, which the options -d and -m turn on.
#pragma once

#include <string>
#include <string_view>

#include "osif/text.h"
#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/records/options.h"

namespace vantel {

class ComponentTrace {
 public:
  ComponentTrace(std::string_view component, const Options& options, const RunStreams& console)
      : heading_(osif::upper_case(component)),
        level_(options.trace_level(component)),
        console_(console) {}

  bool shows(int level) const { return level_ >= level; }

  // Prints a line such as "MODULES(1): text" if the component's debug level is at least `level`.
  void operator()(int level, const std::string& text) const {
    if (shows(level)) console_.put_line(heading_ + "(" + std::to_string(level) + "): " + text);
  }

 private:
  std::string heading_;
  int level_;
  const RunStreams& console_;
};

// How much a line of commentary goes into detail.
namespace trace_of {
inline constexpr int steps = 1;
inline constexpr int entries = 5;
inline constexpr int tables = 10;
}  // namespace trace_of

}  // namespace vantel
