// The documents are tests: each is followed from top to bottom, in one shell and one empty
// directory, with a freshly installed kit. Two kinds of fenced block count.
//
// A block after a paragraph that ends in `NAME`: is the file NAME.
//
// A block marked "console" is a session as a terminal shows it. "$ " begins a command, what follows
// one of tessary's prompts or questions is typed to it, and the rest is what it prints. A line
// "..." stands for any number of lines, and `$KIT` for the folder of the kit, where that is
// printed. Empty lines and the blanks that end a line do not count.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <sstream>

#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const std::string fence = "```";
constexpr char end_of_output = '\f';

struct Step {
  std::string command;
  std::string input;
  std::string output;
};

Lines split(const std::string& text, char separator) {
  Lines pieces;
  std::istringstream in(text);
  for (std::string piece; getline(in, piece, separator);) pieces.push_back(piece);
  return pieces;
}

// "" if the line does not announce a file.
std::string announced_file(const std::string& line) {
  if (!line.ends_with("`:")) return "";
  const std::string text = line.substr(0, line.rfind('`'));
  return text.substr(text.rfind('`') + 1);
}

// The length of the line up to where the user types; 0 if it is neither a prompt nor a question.
std::size_t prompt_length(const std::string& line) {
  for (const std::string_view ending : {"Kv <- ", "[y] ? ", "[n] ? "})
    if (const std::size_t start = line.find(ending); start != line.npos)
      return start + ending.size();
  return 0;
}

void add_session_line(std::vector<Step>& steps, const std::string& line) {
  if (line.starts_with("$ ")) return steps.push_back({line.substr(line.find(' ') + 1)});
  const std::size_t prompt = prompt_length(line);
  if (prompt) steps.back().input += line.substr(prompt) + '\n';
  steps.back().output += (prompt ? line.substr(0, prompt) : line) + '\n';
}

std::vector<Step> steps_of(const std::string& document) {
  enum class Place { prose, file, session, other_block } place = Place::prose;
  std::vector<Step> steps;
  std::string file;
  for (const std::string& line : split(document, '\n')) {
    if (line.starts_with(fence) && place != Place::prose) {
      place = Place::prose;
      file.clear();
    } else if (line == fence + "console") {
      place = Place::session;
    } else if (line.starts_with(fence)) {
      place = file.empty() ? Place::other_block : Place::file;
      if (place == Place::file) steps.push_back({"cat >" + file});
    } else if (place == Place::file) {
      steps.back().input += line + '\n';
    } else if (place == Place::session) {
      add_session_line(steps, line);
    } else if (place == Place::prose && !line.empty()) {
      file = announced_file(line);
    }
  }
  return steps;
}

std::string script_of(const std::vector<Step>& steps) {
  std::string script;
  for (const Step& step : steps)
    script += "{ " + step.command + "\n} <<'END_OF_INPUT'\n" + step.input +
              "END_OF_INPUT\nprintf '" + end_of_output + "'\n";
  return script;
}

// Piped input is not echoed, so the newline that a user would type after a prompt is supplied.
Lines visible_lines(std::string text) {
  std::erase(text, '\a');
  Lines lines;
  for (std::string line : split(text, '\n')) {
    for (std::size_t prompt; (prompt = prompt_length(line)); line.erase(0, prompt))
      lines.push_back(line.substr(0, prompt));
    lines.push_back(line);
  }
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  std::erase(lines, "");
  return lines;
}

bool matches(std::span<const std::string> shown, std::span<const std::string> printed) {
  if (shown.empty()) return printed.empty();
  if (shown.front() == "...")
    return matches(shown.subspan(1), printed) ||
           (!printed.empty() && matches(shown, printed.subspan(1)));
  return !printed.empty() && shown.front() == printed.front() &&
         matches(shown.subspan(1), printed.subspan(1));
}

// Installs the kit beside the working directory, as the README says, and gives it a `cc` that suits
// its libraries.
const std::string kit_folder = "kit";
const std::string set_up = R"(
  exec 2>&1
  build=$KIT; KIT=$(dirname $PWD)/)" +
                           kit_folder + R"(; PATH=$KIT/bin:${PATH#*:}
  export PKG_CONFIG_PATH=$KIT/lib/pkgconfig
  "$cmake" --install "$build" --prefix $KIT >/dev/null
  printf '#!/bin/sh\nexec %s "$@"\n' "$compiler" >$KIT/bin/cc; chmod +x $KIT/bin/cc
)";

std::string with_kit_named(std::string text, const std::string& kit) {
  for (std::size_t at; (at = text.find(kit)) != text.npos;) text.replace(at, kit.size(), "$KIT");
  return text;
}

Lines outputs_of(const std::vector<Step>& steps) {
  const std::string tools =
      "cmake='" CMAKE_COMMAND "' compiler='" + test::c_compilers().front() + "'";
  const test::Sandbox sandbox;
  const std::string printed = sandbox.run(tools + set_up + script_of(steps)).out;
  return split(with_kit_named(printed, (sandbox.path().parent_path() / kit_folder).string()),
               end_of_output);
}

class Document : public testing::TestWithParam<fs::path> {};

TEST_P(Document, WorksAsWritten) {
  const std::vector<Step> steps = steps_of(test::read_file(GetParam()));
  ASSERT_FALSE(steps.empty());
  const Lines outputs = outputs_of(steps);
  ASSERT_EQ(outputs.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i)
    EXPECT_TRUE(matches(visible_lines(steps[i].output), visible_lines(outputs[i])))
        << "$ " << steps[i].command << "\nis shown with\n"
        << steps[i].output << "\nbut prints\n"
        << outputs[i];
}

std::vector<fs::path> documents() {
  std::vector<fs::path> all = test::files_in(test::source_dir() / "docs", ".md");
  all.push_back(test::source_dir() / "README.md");
  return all;
}

INSTANTIATE_TEST_SUITE_P(All, Document, testing::ValuesIn(documents()),
                         [](const auto& info) { return info.param.stem().string(); });

}  // namespace
