// Each FOLDER/NAME.txt here is a test: shell commands, run in turn in one empty directory, with
// what is typed to them and what they print.
//
//     # A comment.
//     $ sampler                    a command; the kit's programs and the sampler are on its PATH
//     < page 2                     a line of its input, which may stand anywhere among the output
//     Try <- page 2 ? - Screen...  a line of its output, standard error included
//     | $ 5                        the same, for one that would be taken for something else
//     ? 254                        its exit status, unless that is 0
//
// $HERE is the transcript's own folder, for its fixtures.
// Blanks that end a line, and empty lines that end the output, are not compared. With
// UPDATE_TRANSCRIPTS set, the steps that differ are rewritten, for `git diff` to judge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

struct Step {
  std::string comments;  // As they stand in the file, like `body`.
  std::string command;
  std::string body;
  Lines input;
  Lines output;
  int status = 0;
};

Lines lines_of(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; getline(in, line);) lines.push_back(line);
  return lines;
}

std::string text_of(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

Lines trimmed(Lines lines) {
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The null character for a line of plain output.
char marker(const std::string& line) {
  const bool marked = line.find_first_of("#$<|?") == 0 && (line.size() == 1 || line[1] == ' ');
  return marked ? line[0] : '\0';
}

std::vector<Step> parse(const std::string& transcript) {
  std::vector<Step> steps;
  std::string comments;
  for (const std::string& line : lines_of(transcript)) {
    const char mark = marker(line);
    const std::string text = mark ? line.substr(std::min<std::size_t>(line.size(), 2)) : line;
    if (mark == '$') {
      steps.push_back({std::exchange(comments, {}), text});
    } else if (mark == '#' || steps.empty() || (line.empty() && !comments.empty())) {
      comments += line + '\n';
    } else {
      Step& step = steps.back();
      step.body += std::exchange(comments, {}) + line + '\n';
      if (mark == '?')
        step.status = std::stoi(text);
      else
        (mark == '<' ? step.input : step.output).push_back(text);
    }
  }
  return steps;
}

// For the reader's sake, each line of input goes just before the next prompt.
std::string new_body(const Lines& input, const Lines& output, int status) {
  const auto is_prompt = [](const std::string& line) { return line.find(" <-") != line.npos; };
  Lines body;
  auto typed = input.begin();
  const auto type = [&] { body.push_back(trimmed({"< " + *typed++}).front()); };
  while (input.end() - typed > std::count_if(output.begin(), output.end(), is_prompt)) type();
  for (const std::string& line : output) {
    if (is_prompt(line) && typed != input.end()) type();
    body.push_back(marker(line) ? "| " + line : line);
  }
  if (status != 0) body.push_back("? " + std::to_string(status));
  return text_of(body) + '\n';
}

class Transcript : public testing::TestWithParam<fs::path> {};

TEST_P(Transcript, Holds) {
  const bool updating = std::getenv("UPDATE_TRANSCRIPTS");
  const std::string prelude = "PATH='" + fs::path(SAMPLER).parent_path().string() +
                              "':$PATH; HERE='" + GetParam().parent_path().string() +
                              "'; exec 2>&1\n";
  const std::vector<Step> steps = parse(test::read_file(GetParam()));
  ASSERT_FALSE(steps.empty());

  const test::Sandbox sandbox;
  std::string updated;
  for (const Step& step : steps) {
    const test::Outcome outcome = sandbox.run(prelude + step.command, text_of(step.input));
    const Lines output = trimmed(lines_of(outcome.out));
    if (!updating) {
      EXPECT_EQ(text_of(trimmed(step.output)), text_of(output)) << "$ " << step.command;
      EXPECT_EQ(step.status, outcome.status) << "$ " << step.command;
    }
    const bool holds = output == trimmed(step.output) && outcome.status == step.status;
    updated += step.comments + "$ " + step.command + '\n' +
               (holds ? step.body : new_body(step.input, output, outcome.status));
  }
  if (updating) std::ofstream(GetParam()) << text_of(trimmed(lines_of(updated)));
}

std::vector<fs::path> transcripts() {
  std::vector<fs::path> all;
  for (const fs::path& folder : test::files_in(test::source_dir() / "tests/transcripts", ""))
    for (const fs::path& file : test::files_in(folder, ".txt")) all.push_back(file);
  return all;
}

std::string test_name(const testing::TestParamInfo<fs::path>& info) {
  std::string name =
      info.param.parent_path().filename().string() + '_' + info.param.stem().string();
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(All, Transcript, testing::ValuesIn(transcripts()), test_name);

}  // namespace
