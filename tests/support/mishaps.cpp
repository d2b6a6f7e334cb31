#include "tests/support/mishaps.h"

namespace test {

int for_each_mishap(const Sandbox& before, const std::string& command,
                    const std::function<void(const Sandbox& after, const Mishap&)>& check,
                    std::string_view input) {
  using enum std::filesystem::copy_options;
  const std::string report = "../mishap", audit = "../audit";
  for (int calls = 0;; ++calls) {
    for (bool kills : {false, true}) {
      const Sandbox after;
      copy(before.path(), after.path(), recursive | copy_symlinks);
      const Outcome outcome = after.run(
          "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" KIT_MISHAP_SHIM "'" +
              (" MISHAP_AT=" + std::to_string(calls + 1)) + " MISHAP_KILLS=" + (kills ? "1" : "0") +
              " MISHAP_REPORT=" + report + " MISHAP_AUDIT=" + audit + " " + command,
          input);
      if (!after.has(report)) return calls;
      check(after, {after.read(report), kills, outcome, after.has(audit) ? after.read(audit) : ""});
    }
  }
}

}  // namespace test
