#include "ostools/basics/hidden_words.h"

#include "osif/process.h"
#include "osif/text.h"
#include "ostools/basics/dates.h"
#include "ostools/basics/text.h"

namespace ostools {
namespace {

constexpr int clock_name_length = 8;
constexpr std::uint32_t alphabet_size = 'Z' - 'A' + 1;

// The words are kept in the reversed lower-case alphabet, so the program file does not show them.
std::string unscramble(std::string word) {
  for (char& c : word) c = static_cast<char>('A' + ('z' - c));
  return word;
}

// A linear congruential step, of which only the high half is random enough to use.
char next_clock_letter(std::uint32_t& clock_state) {
  constexpr std::uint32_t multiplier = 1664525, increment = 1013904223, low_half = 16;
  clock_state = clock_state * multiplier + increment;
  return static_cast<char>('A' + (clock_state >> low_half) % alphabet_size);
}

}  // namespace

std::string outer_group_name() { return unscramble("dziw"); }
std::string inner_group_name() { return unscramble("lkvm"); }
std::string private_off_name() { return unscramble("hsfg"); }
std::string listing_command_name() { return unscramble("xzgzoltfv"); }

std::string private_word() {
  const std::string word = osif::get_env("KV_PRIVATE_WORD");
  return word.empty() ? "HARBOURLAMPVOWELS" : osif::upper_case(word);
}

std::string make_clock_name(std::int64_t time) {
  auto clock_state = static_cast<std::uint32_t>(days_of(time));
  std::string name(clock_name_length, ' ');
  for (char& letter : name) letter = next_clock_letter(clock_state);
  return name;
}

std::string mask_private_words(std::string_view text) {
  const std::string groups = outer_group_name() + inner_group_name();
  const std::string upper = osif::upper_case(text);
  std::string masked;
  std::size_t done = 0;
  for (std::size_t found; (found = upper.find(groups, done)) != upper.npos;) {
    const std::size_t start = found + groups.size();
    std::size_t end = start;
    while (end < text.size() && !is_separator(text[end]) && text[end] != '"') ++end;

    // The dots with which HELP marks a group are no key.
    const std::string_view key = text.substr(start, end - start);
    masked += text.substr(done, start - done);
    masked += key.empty() || key == "..." ? key : "*****";
    done = end;
  }
  return masked.append(text.substr(done));
}

}  // namespace ostools
