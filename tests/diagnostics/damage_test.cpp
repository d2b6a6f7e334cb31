// Recovery from syntax errors is guesswork, so it is tried on sources damaged at random: whatever
// it guesses, the front end must come to an end. KIT_FUZZ_ROUNDS multiplies the number of trials.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <regex>

#include "quarvel/frontend/front_end.h"
#include "tests/support/sandbox.h"

namespace vantel {
namespace {

using Tokens = std::vector<std::string>;

std::vector<Tokens> read_sources() {
  const std::regex token(R"(\{[^}]*\}|"[^"\n]*"|\w+|[-+*/<>=:%]+|\S)");
  std::vector<Tokens> sources;
  for (const char* folder : {"diagnostics", "programs/samples", "programs/clauses"}) {
    for (const auto& file : test::files_in(test::source_dir() / "tests" / folder, ".a68")) {
      const std::string text = test::read_file(file);
      Tokens& tokens = sources.emplace_back();
      for (std::sregex_iterator i(text.begin(), text.end(), token), end; i != end; ++i)
        if (!i->str().starts_with('{')) tokens.push_back(i->str());
    }
  }
  return sources;
}

// Deletes a few tokens, or inserts a few from another source, or both.
void damage(Tokens& tokens, const Tokens& other, std::mt19937& random) {
  const auto stretch = [&](const Tokens& of) {
    const std::size_t start = random() % (of.size() + 1);
    const std::size_t length = std::min<std::size_t>(random() % 3, of.size() - start);
    return std::pair(of.begin() + start, of.begin() + start + length);
  };
  const auto [first, last] = stretch(tokens);
  const auto [other_first, other_last] = stretch(other);
  tokens.insert(tokens.erase(first, last), other_first, other_last);
}

// Whether the source drew a diagnostic or was translated to its end. Each token is a line.
bool is_judged(const Tokens& tokens) {
  std::size_t next = 0;
  bool judged = false;
  const FrontEndServices services{
      .read_source_line = [&]() -> std::optional<std::string_view> {
        if (next == tokens.size()) return std::nullopt;
        return tokens[next++];
      },
      .put_imperative =
          [&](const Imperative& imperative, int stream) {
            EXPECT_TRUE(judged || stream >= 0);
            if (std::holds_alternative<ModeEntries>(imperative)) judged = true;
          },
      .report_error_text = [&](std::string_view, int, int) { judged = true; },
      .give_module_details =
          [&](std::string_view, SoughtName, bool composition) {
            judged |= composition;
            return ModuleDetails{};
          },
      .char_table = CharTable(),
      .length_naming = LengthNaming::short_raises,
      .optbool = false};
  frontend::run_front_end(services);
  return judged;
}

TEST(Damage, never_crashes_or_hangs_the_front_end) {
  const char* rounds = std::getenv("KIT_FUZZ_ROUNDS");
  const int trials = 3000 * (rounds ? std::atoi(rounds) : 1);
  const std::vector<Tokens> sources = read_sources();
  std::mt19937 random(testing::UnitTest::GetInstance()->random_seed() * (rounds != nullptr));
  for (int trial = 0; trial < trials; ++trial) {
    Tokens tokens = sources[random() % sources.size()];
    for (auto wounds = 1 + random() % 8; wounds > 0; --wounds)
      damage(tokens, sources[random() % sources.size()], random);
    ASSERT_TRUE(is_judged(tokens)) << testing::PrintToString(tokens);
  }
}

}  // namespace
}  // namespace vantel
