// Programs that must run. Each NAME.a68 that has a NAME.out, in any folder below this one or among
// the benchmarks, is one test: it is translated with the DECS modules that it uses, built by every
// C compiler (gcc and clang at -O0 and -O2 with -Wall -Wextra and warnings as errors), and must
// print NAME.out, also when the heap is collected at every chance. With a NAME.err it must print
// that on the standard error stream and abort. A program of this folder must do the same when it
// and the run-time stop at any undefined behaviour.
//
// A used module is sought beside its user, then in samples/. A program may hold these comments:
//   { options: -r -c }       how it and its modules are translated; each such comment is one trial
//   { arguments: one two }   what it is run with
//   { library: osif }        it is linked with the operating-system services

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <regex>
#include <set>

#include "tests/programs/workbench.h"

namespace test {
namespace {

namespace fs = std::filesystem;

constexpr int aborted = 128 + SIGABRT;

fs::path programs_dir() { return source_dir() / "tests/programs"; }

fs::path with_extension(fs::path file, const char* extension) {
  return file.replace_extension(extension);
}

// The first group of every match.
std::vector<std::string> find_all(const std::string& text, const std::string& pattern) {
  const std::regex expression(pattern);
  return {std::sregex_token_iterator(text.begin(), text.end(), expression, 1), {}};
}

std::vector<std::string> settings(const fs::path& program, const std::string& name) {
  return find_all(read_file(program), R"(\{ )" + name + R"(: *([^}]*?) *\})");
}

std::vector<fs::path> used_modules(const fs::path& source) {
  std::vector<fs::path> modules;
  for (const std::string& list : find_all(read_file(source), R"(VOID\s+USE\s([a-z0-9_,\s]+))")) {
    for (std::string name : find_all(list, "([^,]+)")) {
      std::erase_if(name, [](char c) { return std::isspace(c); });
      const fs::path beside = source.parent_path() / (name + ".a68");
      modules.push_back(exists(beside) ? beside : programs_dir() / "samples" / beside.filename());
    }
  }
  return modules;
}

// Translates the modules that `source` needs, and then `source`.
void translate(const Workbench& bench, const fs::path& source, const std::string& options) {
  if (bench.has(source.filename())) return;
  bench.write(source.filename(), read_file(source));
  for (const fs::path& module : used_modules(source))
    ASSERT_NO_FATAL_FAILURE(translate(bench, module, options));
  const Outcome translation = bench.quarvel(options + " " + source.filename().string());
  ASSERT_EQ(translation.status, 0) << source << "\n" << translation.err << translation.out;
}

struct Build {
  std::string compiler;
  std::vector<std::string> environments;  // Each is one run.
  std::string runtime = "$KIT/lib";
};

struct Trial {
  fs::path program;
  std::vector<Build> builds;
};

void expect_answers(const Workbench& bench, const fs::path& program,
                    const std::string& environment) {
  SCOPED_TRACE(environment);
  const std::vector<std::string> arguments = settings(program, "arguments");
  const fs::path fault = with_extension(program, ".err");
  const Outcome outcome = bench.run_program(environment, arguments.empty() ? "" : arguments[0]);
  EXPECT_EQ(outcome.out, read_file(with_extension(program, ".out")));
  EXPECT_EQ(outcome.err, exists(fault) ? read_file(fault) : "");
  EXPECT_EQ(outcome.status, exists(fault) ? aborted : 0);
}

void try_with_options(const Trial& trial, const std::string& options) {
  SCOPED_TRACE("quarvel " + options);
  const Workbench bench;
  ASSERT_NO_FATAL_FAILURE(translate(bench, trial.program, options));
  for (const Build& build : trial.builds) {
    SCOPED_TRACE(build.compiler);
    const Outcome compiled =
        bench.compile(build.compiler, !settings(trial.program, "library").empty(), build.runtime);
    ASSERT_EQ(compiled.status, 0) << compiled.err;
    EXPECT_EQ(compiled.err, "") << "The C draws warnings";
    for (const std::string& environment : build.environments) {
      expect_answers(bench, trial.program, environment);
      if (testing::Test::HasFailure()) return;
    }
  }
}

class Runs : public testing::Test {
 public:
  explicit Runs(Trial trial) : trial_(std::move(trial)) {}

  void TestBody() override {
    std::vector<std::string> option_sets = settings(trial_.program, "options");
    if (option_sets.empty()) option_sets.emplace_back();
    for (const std::string& options : option_sets) try_with_options(trial_, options);
  }

 private:
  Trial trial_;
};

void add_test(const std::string& suite, const std::string& name, const Trial& trial) {
  testing::RegisterTest(suite.c_str(), name.c_str(), nullptr, nullptr, trial.program.c_str(), 1,
                        [trial]() -> testing::Test* { return new Runs(trial); });
}

std::set<fs::path> programs_below(const fs::path& folder) {
  std::set<fs::path> programs;
  for (const fs::path& file : fs::recursive_directory_iterator(folder))
    if (file.extension() == ".out") programs.insert(with_extension(file, ".a68"));
  return programs;
}

bool add_tests() {
  const std::vector<std::string> also_collecting = {"", "A68_GC_POLICY=2"};
  std::vector<Build> builds;
  for (const std::string& compiler : c_compilers())
    builds.push_back({compiler + warnings_as_errors(), also_collecting});
  // clang links its run-time for these checks into the program, and the collector would scan its
  // megabytes of static data at every chance.
  for (const std::string& compiler : undefined_behaviour_compilers())
    builds.push_back(
        {compiler, compiler.starts_with("clang") ? std::vector<std::string>{""} : also_collecting,
         "$KIT/lib/undefined"});
  for (const fs::path& program : programs_below(programs_dir()))
    add_test(program.parent_path().filename(), program.stem(), {program, builds});

  // A benchmark runs for seconds, so each of its builds is a test of its own.
  for (const fs::path& program : programs_below(source_dir() / "bench/programs")) {
    int build = 0;
    for (const std::string& compiler : c_compilers())
      add_test("bench", program.stem().string() + "_" + std::to_string(++build),
               {program, {{compiler + warnings_as_errors(), {""}}}});
  }
  return true;
}

const bool added = add_tests();

}  // namespace
}  // namespace test
