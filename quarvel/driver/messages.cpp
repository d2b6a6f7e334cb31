#include "quarvel/driver/messages.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace vantel {
namespace {

using enum Message;

enum class Shown { numbered, bare };

// The numbers `first` to `last` of one row: one message, or a run of spare numbers.
struct Entry {
  int first;
  int last;
  Shown shown;
  std::string_view text;  // Without the number; empty for spares.
};

constexpr Entry entries[] = {
#define MESSAGE(name, number, text) {number, number, Shown::numbered, text},
#define WORD(name, number, text) {number, number, Shown::bare, text},
#define SPARE(first, last, shown) {first, last, Shown::shown, ""},
#include "quarvel/driver/messages.def"
};

// Rows rise and do not overlap, so no number names two messages and a lookup can bisect.
constexpr bool rows_rise() {
  for (std::size_t row = 0; row < std::size(entries); ++row) {
    if (entries[row].first > entries[row].last) return false;
    if (row > 0 && entries[row - 1].last >= entries[row].first) return false;
  }
  return true;
}
static_assert(rows_rise());

const Entry* find_entry(int number) {
  const Entry* after = std::upper_bound(std::begin(entries), std::end(entries), number,
                                        [](int n, const Entry& entry) { return n < entry.first; });
  if (after == std::begin(entries) || (after - 1)->last < number) return nullptr;
  return after - 1;
}

std::string exchange_long_and_short(std::string_view mode_name) {
  std::string result;
  for (std::size_t blank; (blank = mode_name.find(' ')) != mode_name.npos;) {
    result += mode_name.starts_with("LONG") ? "SHORT " : "LONG ";
    mode_name.remove_prefix(blank + 1);
  }
  return result.append(mode_name);
}

}  // namespace

std::string message_text(Message message, LengthNaming naming) {
  const int number = static_cast<int>(message);
  const std::string prefix = "(" + std::to_string(number) + ") ";
  const Entry* entry = find_entry(number);
  if (entry == nullptr) return prefix + "UNKNOWN MESSAGE";

  const std::string_view text = entry->text;
  if (entry->shown == Shown::numbered) return prefix + std::string(text);

  const bool has_lengths = message >= word_bits_lowered && message <= word_compl_raised_twice;
  if (has_lengths && naming == LengthNaming::long_raises) return exchange_long_and_short(text);
  return std::string(text);
}

}  // namespace vantel
