// A program that translates cleanly, with one mistake put in, must draw diagnostics about that
// mistake, and where it stands. Each program of the tests is wounded at every place of a kind in
// turn, one place at a time:
//
// - the last name on a line gets letters added, and whatever names it must name that line, also
//   when reading has gone on to the next one or to the end of the module;
// - a name that ends a line becomes a clause that gives a format, which no program uses, and what
//   is said of that value must name the line where it ends, though it is checked later;
// - the brackets of a formal row get bounds, and recovery may lose what that declaration declares,
//   never what was declared before it.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "tests/programs/workbench.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const fs::path programs = test::source_dir() / "tests/programs";
const std::string added = "qq";

struct Diagnostic {
  int line;
  std::string text;
};

std::vector<Diagnostic> errors_in(const std::string& err) {
  const std::regex error(R"(".*?", line (\d+): ERROR (.*))");
  std::vector<Diagnostic> errors;
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);)
    if (std::smatch parts; std::regex_match(line, parts, error))
      errors.push_back({std::stoi(parts[1]), parts[2]});
  return errors;
}

Lines lines_of(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

// The line with its comments and strings blanked out, so that what is left is code, in place.
std::string code_of(const std::string& line) {
  static const std::regex aside(R"(\{[^}]*\}|"[^"]*")");
  std::string code = line;
  for (std::sregex_iterator i(line.begin(), line.end(), aside), end; i != end; ++i)
    code.replace(i->position(), i->length(), i->length(), ' ');
  return code;
}

std::vector<std::string> words_in(const std::string& code) {
  static const std::regex word(R"(\b[a-z][a-z0-9_]*\b)");
  return {std::sregex_token_iterator(code.begin(), code.end(), word), {}};
}

// The modules that a source uses are sought beside it, then among the samples.
std::vector<fs::path> used_modules(const fs::path& source) {
  static const std::regex use(R"(VOID\s+USE\s([a-z0-9_,\s]+))"), name(R"([a-z0-9_]+)");
  const std::string text = test::read_file(source);
  std::vector<fs::path> modules;
  for (std::sregex_iterator list(text.begin(), text.end(), use), end; list != end; ++list) {
    const std::string names = (*list)[1];
    for (std::sregex_iterator i(names.begin(), names.end(), name); i != end; ++i) {
      const fs::path beside = source.parent_path() / (i->str() + ".a68");
      modules.push_back(exists(beside) ? beside : programs / "samples" / beside.filename());
    }
  }
  return modules;
}

void translate_modules(const test::Workbench& bench, const fs::path& source) {
  for (const fs::path& module : used_modules(source)) {
    if (bench.has(module.filename())) continue;
    translate_modules(bench, module);
    bench.write(module.filename(), test::read_file(module));
    ASSERT_EQ(bench.quarvel(module.filename().string()).status, 0) << module;
  }
}

class Wounded : public testing::TestWithParam<fs::path> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(translate_modules(bench_, GetParam()));
    lines_ = lines_of(test::read_file(GetParam()));
    ASSERT_TRUE(errors_in(translate(lines_)).empty()) << "the program itself is refused";
  }

  std::string translate(const Lines& source) const {
    bench_.write("wounded.a68", joined(source));
    return bench_.quarvel("wounded.a68").err;
  }

  // One mistake, at `line` (from 0), and the errors that it draws.
  std::vector<Diagnostic> wound(std::size_t line, std::size_t start, std::size_t length,
                                const std::string& replacement) const {
    Lines source = lines_;
    source[line].replace(start, length, replacement);
    return errors_in(translate(source));
  }

  test::Workbench bench_;
  Lines lines_;
};

TEST_P(Wounded, reports_a_name_where_it_stands) {
  const std::regex heading(R"(\b(PROGRAM|DECS|CONTEXT|USE)\b)");
  for (std::size_t line = 0; line < lines_.size(); ++line) {
    const std::string code = code_of(lines_[line]);
    const std::vector<std::string> words = words_in(code);
    if (words.empty() || std::regex_search(code, heading)) continue;
    const std::size_t end = code.rfind(words.back()) + words.back().size();
    for (const Diagnostic& error : wound(line, end, 0, added)) {
      if (error.text.find(added) == std::string::npos) continue;
      EXPECT_EQ(error.line, line + 1) << lines_[line] << "\n" << error.text;
    }
  }
}

TEST_P(Wounded, reports_a_value_where_it_ends) {
  const std::regex of_the_value(R"(\bFORMAT cannot be |, not FORMAT$)");
  const std::regex last_name(R"(\b([a-z][a-z0-9_]*) *$)");
  for (std::size_t line = 0; line < lines_.size(); ++line) {
    const std::string code = code_of(lines_[line]);
    std::smatch name;
    if (!std::regex_search(code, name, last_name) || code.find("USE") != std::string::npos)
      continue;
    const std::string value = "(" + name[1].str() + "; $d$)";
    for (const Diagnostic& error : wound(line, name.position(1), name.length(1), value)) {
      if (!std::regex_search(error.text, of_the_value)) continue;
      EXPECT_EQ(error.line, line + 1) << lines_[line] << "\n" << error.text;
    }
  }
}

TEST_P(Wounded, keeps_what_was_declared_before_a_wrong_declarer) {
  const std::regex formal_row(R"(\[ *\])");
  const std::regex undeclared(R"(\(131\) identifier (\S+) not declared|\(186\) undeclared (\S+) )");
  std::set<std::string> before;
  for (std::size_t line = 0; line < lines_.size(); ++line) {
    const std::string code = code_of(lines_[line]);
    const std::vector<std::string> words = words_in(code);
    const std::set<std::string> here(words.begin(), words.end());
    for (std::sregex_iterator row(code.begin(), code.end(), formal_row), end; row != end; ++row) {
      for (const Diagnostic& error : wound(line, row->position(), row->length(), "[2]")) {
        std::smatch name;
        if (!std::regex_search(error.text, name, undeclared)) continue;
        const std::string lost = name[1].matched ? name[1] : name[2];
        EXPECT_FALSE(before.contains(lost) && !here.contains(lost))
            << lines_[line] << "\n"
            << error.line << ": " << error.text;
      }
    }
    before.insert(here.begin(), here.end());
  }
}

// Programs whose modules are all beside them or among the samples, and that need no options.
std::vector<fs::path> wounded_programs() {
  std::vector<fs::path> found;
  for (const char* folder : {"applications", "clauses", "modes", "operators", "samples"})
    for (const fs::path& source : test::files_in(programs / folder, ".a68"))
      if (exists(fs::path(source).replace_extension(".out")) &&
          test::read_file(source).find("{ options:") == std::string::npos)
        found.push_back(source);
  return found;
}

INSTANTIATE_TEST_SUITE_P(, Wounded, testing::ValuesIn(wounded_programs()), [](const auto& info) {
  return info.param.parent_path().filename().string() + "_" + info.param.stem().string();
});

}  // namespace
