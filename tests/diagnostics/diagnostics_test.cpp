// Each source of this folder is translated, and must draw exactly the diagnostics that its comments
// expect, each on the line of its comment:
//
//   count := 1   { expect: (131) identifier count not declared }
//
// A source that draws warnings alone expects them by "{ warns: ... }", and must still be
// translated. The column is compared only if the comment gives it. "{ options: ... }" adds to the
// command line, and the modules in modules/ are there to be used.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tests/programs/workbench.h"

namespace {

namespace fs = std::filesystem;

const fs::path folder = test::source_dir() / "tests/diagnostics";

using Diagnostics = std::vector<std::string>;  // Each is "line: text".

std::vector<std::string> comments(const std::string& text, const std::string& keyword) {
  std::vector<std::string> found;
  const std::regex comment("\\{ " + keyword + ": (.*?) \\}");
  for (std::sregex_iterator i(text.begin(), text.end(), comment), end; i != end; ++i)
    found.push_back((*i)[1]);
  return found;
}

Diagnostics expected_by(const std::string& source) {
  Diagnostics expected;
  std::istringstream lines(source);
  int number = 1;
  for (std::string line; std::getline(lines, line); ++number)
    for (const std::string& text : comments(line, "(?:expect|warns)"))
      expected.push_back(std::to_string(number) + ": " + text);
  return expected;
}

Diagnostics reported_in(const std::string& errors, const Diagnostics& expected) {
  const std::regex diagnostic(R"(".*?", line (\d+): [A-Z ]+ (.*?)( \(at character \d+\))?)");
  Diagnostics reported;
  std::istringstream lines(errors);
  for (std::string line; std::getline(lines, line);) {
    const bool with_column = reported.size() < expected.size() &&
                             expected[reported.size()].find("(at character") != std::string::npos;
    std::smatch parts;
    reported.push_back(std::regex_match(line, parts, diagnostic)
                           ? parts.format(with_column ? "$1: $2$3" : "$1: $2")
                           : line);
  }
  return reported;
}

class Source : public testing::TestWithParam<fs::path> {};

TEST_P(Source, draws_what_it_expects) {
  const std::string source = test::read_file(GetParam());
  const test::Workbench bench;
  if (source.find(" USE ") != std::string::npos) {
    for (const fs::path& module : test::files_in(folder / "modules", ".a68"))
      ASSERT_EQ(bench.quarvel("'" + module.string() + "'").status, 0) << module;
  }

  std::string options;
  for (const std::string& more : comments(source, "options")) options += more + " ";
  const test::Outcome outcome = bench.quarvel(options + "'" + GetParam().string() + "'");

  const Diagnostics expected = expected_by(source);
  const bool refused = !comments(source, "expect").empty();
  EXPECT_EQ(reported_in(outcome.err, expected), expected);
  EXPECT_EQ(outcome.status, refused ? 1 : 0);
  EXPECT_EQ(bench.has(GetParam().stem() += ".c"), !refused);
}

INSTANTIATE_TEST_SUITE_P(, Source, testing::ValuesIn(test::files_in(folder, ".a68")),
                         [](const auto& info) { return info.param.stem().string(); });

}  // namespace
