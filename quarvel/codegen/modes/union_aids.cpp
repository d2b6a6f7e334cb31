/*
 * Finds members of unions by their place and works out how the numbers change between two unions:
 * as one shift when the first list lies unbroken in the second, or as a table with an entry for
 * each number.
 */
#include "quarvel/codegen/modes/union_aids.h"

#include <algorithm>
#include <climits>

#include "quarvel/codegen/c_text.h"
#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/output/c_strings.h"

namespace vantel::codegen {

int find_mode(const ModeInfoTable& modes, Mode m, Mode united) {
  const std::vector<Mode>& members = modes.member_modes(united);
  // An exact match wins over an earlier member that differs just in FLEX.
  if (const int exact = member_number(m, members)) return exact;
  const auto found = std::find_if(members.begin(), members.end(), [&](Mode member) {
    return modes.deflexed_mode(member) == modes.deflexed_mode(m);
  });
  ASSERT("UNIONAIDS - find mode: mode not present", found != members.end());
  return member_number(*found, members);
}

int member_number(Mode m, const std::vector<Mode>& members) {
  const auto found = std::find(members.begin(), members.end(), m);
  return found == members.end() ? 0 : static_cast<int>(found - members.begin()) + 1;
}

std::optional<int> member_offset(const std::vector<Mode>& part, const std::vector<Mode>& whole) {
  // REAL, BOOL within INT, REAL, BOOL gives 1, so number 1 becomes 2. An empty part gives 0.
  const auto run = std::search(whole.begin(), whole.end(), part.begin(), part.end());
  if (run == whole.end()) return std::nullopt;
  return static_cast<int>(run - whole.begin());
}

std::string member_conversion_table(const std::vector<Mode>& source,
                                    const std::vector<Mode>& target) {
  std::string table;
  for (Mode m : source) {
    const int number = member_number(m, target);
    ASSERT("too many modes in union for table change", number <= UCHAR_MAX);
    table += static_cast<char>(number);
  }
  // Numbers start at 1, so place 0 is filler. Source INT, REAL with target REAL, BOOL, INT gives
  // 0, 3, 1. An octal escape ends after three digits, so a digit that follows is not drawn into
  // it.
  return string_quote("\\000" + c_string_text(table));
}

}  // namespace vantel::codegen
