#include "tests/support/mishaps.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// With the times of the files, which decide what make does afterwards.
void copy_as_it_is(const fs::path& from, const fs::path& to) {
  using enum fs::copy_options;
  copy(from, to, recursive | copy_symlinks);
  for (const fs::directory_entry& file : fs::recursive_directory_iterator(from))
    if (file.is_regular_file() && !file.is_symlink())
      last_write_time(to / relative(file.path(), from), file.last_write_time());
}

}  // namespace

int for_each_mishap(const Sandbox& before, const std::string& command,
                    const std::function<void(const Sandbox& after, const Mishap&)>& check,
                    std::string_view input) {
  const std::string report = "../mishap", audit = "../audit";
  for (int calls = 0;; ++calls) {
    for (bool kills : {false, true}) {
      const Sandbox after;
      copy_as_it_is(before.path(), after.path());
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
