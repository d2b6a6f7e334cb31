#include "tests/fuzz/programs/trial.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "tests/fuzz/programs/modes.h"
#include "tests/fuzz/programs/program.h"
#include "tests/programs/workbench.h"

namespace oracle {
namespace {

namespace fs = std::filesystem;

using Batch = std::map<int, Program>;  // By seed.
using Complaint = std::optional<std::string>;

// The shares are independent, so seeds in a row meet every combination.
std::string options_for(int seed) {
  return std::string(seed % 3 == 0 ? "-r " : "") + (seed % 5 == 0 ? "-c " : "");
}

std::string environment_for(int seed) { return seed % 2 == 0 ? "A68_GC_POLICY=2" : ""; }

std::string options_for(const Program& program, int seed) {
  return options_for(seed) + (program.long_sizes ? "-long " : "");
}

// Of the programs of several modules, those whose first module is also translated again, with the
// way in which functions deliver structured values turned round.
bool is_retranslated(const Program& program, int seed) {
  return seed % 7 == 0 && program.modules.size() > 1 && program.diagnostics.empty();
}

// The messages of one severity, without the characters they point at.
std::string of_severity(const std::string& messages, const std::string& severity) {
  std::string found;
  for (std::size_t start = 0; start < messages.size();) {
    const std::size_t end = std::min(messages.find('\n', start), messages.size());
    std::string line = messages.substr(start, end - start);
    start = end + 1;
    if (line.find(": " + severity + " (") == std::string::npos) continue;
    if (const std::size_t at = line.rfind(" (at character "); at != std::string::npos)
      line.resize(at);
    found += line + "\n";
  }
  return found;
}

// Where the messages of one severity first differ from those expected, or nothing.
Complaint differ(const test::Workbench& bench, const std::string& messages,
                 const std::string& severity, const std::string& expected) {
  const std::string given = of_severity(messages, severity);
  if (given == expected) return {};
  bench.write("messages", messages);
  bench.write(severity == "ERROR" ? "errors" : "warnings", given);
  const auto first_wrong = std::ranges::mismatch(given, expected).in1;
  const auto line = std::count(given.begin(), first_wrong, '\n') + 1;
  return " reports otherwise, from " + std::string(severity == "ERROR" ? "error " : "warning ") +
         std::to_string(line);
}

// A main module that must be refused leaves no C. One that is taken must give just the warnings
// expected of it, and the others none.
Complaint translate(const test::Workbench& bench, const Program& program, int seed) {
  for (const Module& module : program.modules) bench.write(module.name + ".a68", module.text);
  for (const Module& module : program.modules) {
    const std::string arguments = options_for(program, seed) + module.name + ".a68";
    const test::Outcome outcome = bench.quarvel(arguments);
    const std::string messages = outcome.out + outcome.err;
    const bool is_main = &module == &program.modules.back();
    const bool must_refuse = is_main && !program.diagnostics.empty();
    if (!must_refuse && outcome.status == 0) {
      const std::string expected = is_main ? program.warnings : "";
      if (const Complaint complaint = differ(bench, messages, "WARNING", expected))
        return "quarvel " + arguments + *complaint;
      continue;
    }
    bench.write("messages", messages);
    if (!must_refuse) return "quarvel " + arguments + " fails";
    if (outcome.status == 0) return "quarvel " + arguments + " succeeds";
    if (const Complaint complaint = differ(bench, messages, "ERROR", program.diagnostics))
      return "quarvel " + arguments + *complaint;
  }
  return {};
}

// Leaves what the program printed, and its messages, in files named after the compiler.
Complaint run(const test::Workbench& bench, const Program& program, int seed,
              const std::string& compiler) {
  // A random program prints a few lines. One that loops while it prints is stopped at 64 MB (in
  // blocks of 512 bytes), so that thousands of trials side by side can still read what it printed.
  const test::Outcome outcome = bench.run_program("ulimit -f 131072; SEED=" + std::to_string(seed) +
                                                  " " + environment_for(seed));
  const bool faulted =
      outcome.status != 0 && outcome.err.find("Subscript out of bounds") != std::string::npos;
  if ((program.faults ? faulted : outcome.status == 0) && outcome.out == program.output) return {};
  std::string suffix = compiler.empty() ? "" : " " + compiler;
  std::ranges::replace(suffix, ' ', '.');
  bench.write("messages" + suffix, outcome.err);
  bench.write("printed" + suffix, outcome.out);
  const auto first_wrong = std::ranges::mismatch(outcome.out, program.output).in1;
  const auto line = std::count(outcome.out.begin(), first_wrong, '\n') + 1;
  const std::string environment = environment_for(seed);
  return (environment.empty() ? "" : " " + environment) + " status " +
         std::to_string(outcome.status) + ", wrong from line " + std::to_string(line);
}

// Each C compiler is tried, so that the complaint tells which of them go wrong, and whether
// they agree on it.
Complaint try_alone(const test::Workbench& bench, const Program& program, int seed,
                    const std::vector<std::string>& compilers) {
  if (const Complaint complaint = translate(bench, program, seed)) return complaint;
  if (!program.diagnostics.empty()) return {};
  std::vector<std::string> complaints;
  std::set<std::string> wrong_outputs;
  for (const std::string& compiler : compilers) {
    const test::Outcome build = bench.compile(compiler);
    if (build.status != 0) {
      bench.write("messages", build.err);
      complaints.push_back(compiler + " refuses the C");
    } else if (const Complaint complaint = run(bench, program, seed, compiler)) {
      complaints.push_back(compiler + *complaint);
      std::string suffix = " " + compiler;
      std::ranges::replace(suffix, ' ', '.');
      wrong_outputs.insert(bench.read("printed" + suffix));
    }
  }
  if (complaints.empty()) return {};
  std::string complaint = join(complaints, "; ");
  if (complaints.size() < compilers.size()) complaint += "; the others are right";
  if (wrong_outputs.size() > 1) complaint += "; the wrong outputs differ";
  return complaint;
}

// The users of the first module, built as they were, must not link with its new C, or must do as
// before; and once they are translated again, they must do as before.
Complaint try_retranslation(const test::Workbench& bench, const Program& program, int seed,
                            const std::string& compiler) {
  if (const Complaint complaint = translate(bench, program, seed)) return complaint;
  std::string options = options_for(program, seed);
  if (const std::size_t at = options.find("-r "); at != std::string::npos)
    options.erase(at, 3);
  else
    options += "-r ";
  const Module& first = program.modules.front();
  const std::string arguments = options + first.name + ".a68";
  if (bench.quarvel(arguments).status != 0) return "quarvel " + arguments + " fails";
  if (bench.compile(compiler).status == 0)
    if (const Complaint complaint = run(bench, program, seed, "stale " + compiler))
      return "users of " + first.name + " after quarvel " + arguments + ":" + *complaint;

  for (auto user = program.modules.begin() + 1; user != program.modules.end(); ++user) {
    const std::string again = options_for(program, seed) + user->name + ".a68";
    if (bench.quarvel(again).status != 0) return "quarvel " + again + " fails after " + arguments;
  }
  const test::Outcome build = bench.compile(compiler);
  if (build.status != 0) {
    bench.write("messages", build.err);
    return compiler + " refuses the C of the users translated again after " + arguments;
  }
  if (const Complaint complaint = run(bench, program, seed, "again " + compiler))
    return "users of " + first.name + " translated again after " + arguments + ":" + *complaint;
  return {};
}

void report(const test::Workbench& bench, const Program& program, int seed,
            const std::string& complaint) {
  const fs::path folder = fs::path("failed") / std::to_string(seed);
  bench.write("expected", program.diagnostics.empty() ? program.warnings + program.output
                                                      : program.diagnostics);
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy(bench.path(), folder);
  std::printf("%s: %s\n", folder.c_str(), complaint.c_str());
  std::fflush(stdout);
}

// The names in a module's C are unique, except for main, for those of its own types and for the
// macros that its ALIENs define, which each program gives bodies of its own.
std::string made_unique(const std::string& c, int seed) {
  constexpr int first_own_type = 28;
  const auto is_name_part = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
  std::string text;
  for (auto next = c.begin(); next != c.end();) {
    const auto end = std::max(std::find_if_not(next, c.end(), is_name_part), next + 1);
    const std::string word(next, end);
    int type = 0;
    if (word.starts_with("A68")) std::sscanf(word.c_str(), "A68%*[t_]%d", &type);
    const bool own = word == "main" || type >= first_own_type || word.starts_with("c_");
    text += own ? word + "_" + std::to_string(seed) : word;
    next = end;
  }
  return text;
}

// The modules of one program stay in different files, so they are still compiled separately.
// Returns the seeds that could not be translated.
std::set<int> translate_together(const test::Workbench& bench, const Batch& batch) {
  std::set<int> refused;
  std::map<std::string, std::string> files;
  std::string chooser;
  for (const auto& [seed, program] : batch) {
    if (translate(bench, program, seed)) {
      refused.insert(seed);
    } else if (program.diagnostics.empty()) {
      for (const Module& module : program.modules)
        files[module.name + ".c"] += made_unique(bench.read(module.name + ".c"), seed);
      const std::string number = std::to_string(seed);
      chooser +=
          "  if (atoi(getenv(\"SEED\")) == " + number + ") return main_" + number + "(n, v);\n";
    }
    for (const Module& module : program.modules)
      for (const char* extension : {".c", ".m"})
        fs::remove(bench.path() / (module.name + extension));
  }
  files[std::string(main_module) + ".c"] +=
      "#include <stdlib.h>\nint main(int n, char **v) {\n" + chooser + "  return 1;\n}\n";
  for (const auto& [name, text] : files) bench.write(name, text);
  return refused;
}

// The seeds that do not pass.
std::set<int> try_together(const Batch& batch, const std::vector<std::string>& compilers) {
  const test::Workbench bench;
  std::set<int> suspects = translate_together(bench, batch);
  for (const std::string& compiler : compilers) {
    const bool built = bench.compile(compiler + " -pipe").status == 0;
    for (const auto& [seed, program] : batch)
      if (program.diagnostics.empty() && (!built || run(bench, program, seed, "")))
        suspects.insert(seed);
  }
  return suspects;
}

}  // namespace

// A program that passes is also tried with its first module translated again, if it is one of
// those.
int try_batch(int first_seed, int count, const std::vector<std::string>& compilers) {
  Batch batch;
  for (int seed = first_seed; seed < first_seed + count; ++seed) batch[seed] = random_program(seed);
  const std::set<int> suspects = try_together(batch, compilers);
  int failures = 0;
  for (int seed : suspects) {
    const test::Workbench bench;
    if (const Complaint complaint = try_alone(bench, batch[seed], seed, compilers)) {
      report(bench, batch[seed], seed, *complaint);
      ++failures;
    }
  }
  if (failures == 0 && !suspects.empty()) {
    std::printf("seed %d fails only in its batch, which starts at %d\n", *suspects.begin(),
                first_seed);
    failures = static_cast<int>(suspects.size());
  }
  for (const auto& [seed, program] : batch) {
    if (!is_retranslated(program, seed) || suspects.contains(seed)) continue;
    const test::Workbench bench;
    if (const Complaint complaint = try_retranslation(bench, program, seed, compilers.front())) {
      report(bench, program, seed, *complaint);
      ++failures;
    }
  }
  return failures;
}

}  // namespace oracle
