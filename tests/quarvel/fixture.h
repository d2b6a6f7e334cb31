// What the tests of the translator as a command have in common.
#pragma once

#include <gmock/gmock.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "tests/programs/workbench.h"

namespace test {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// The exit status and then each diagnostic by its number and text, as in
// "1: (274) Usage: quarvel [options] file | (250) The source file could not be found".
inline std::string verdict(const Outcome& outcome) {
  std::string text = std::to_string(outcome.status) + ":";
  const char* separator = " ";
  for (std::size_t line = 0; line < outcome.err.size();) {
    const std::size_t end = std::min(outcome.err.find('\n', line), outcome.err.size());
    const std::size_t bracket = outcome.err.find(" (", line);
    const std::size_t start = bracket < end ? bracket + 1 : line;
    text.append(separator).append(outcome.err, start, end - start);
    separator = " | ";
    line = end + 1;
  }
  return text;
}

// The verdict of a translation that ends with `status` after `diagnostics`.
inline std::string verdict(int status, std::initializer_list<std::string_view> diagnostics) {
  std::string text = std::to_string(status) + ":";
  const char* separator = " ";
  for (const std::string_view diagnostic : diagnostics) {
    text.append(separator).append(diagnostic);
    separator = " | ";
  }
  return text;
}

// The diagnostics that a retranslation gives when it compares the module with its previous
// version.
inline const std::string compatible = "(319) Compatible with previous version of module";
inline const std::string incompatible = "(320) Incompatible with previous version of module";

inline std::string program(const std::string& name, const std::string& body,
                           const std::string& uses = {}) {
  return "PROGRAM " + name + " CONTEXT VOID" + (uses.empty() ? "" : " USE " + uses) + "\nBEGIN " +
         body + "\nEND FINISH\n";
}

// `body` includes the keep list.
inline std::string decs(const std::string& name, const std::string& body,
                        const std::string& uses = {}) {
  return "DECS " + name + " CONTEXT VOID" + (uses.empty() ? "" : " USE " + uses) + " :\n" + body +
         "\nFINISH\n";
}

class Quarvel : public testing::Test, public Workbench {
 public:
  // Writes NAME.a68, and gives the verdict of its translation.
  std::string translate(const std::string& name, const std::string& source,
                        const std::string& options = {}) const {
    write(name + ".a68", source);
    return verdict(quarvel(options + " " + name + ".a68"));
  }

  void translate_printing(const std::string& options = {}) const {
    const std::string source = read_file(source_dir() / "tests/programs/samples/printing.a68");
    EXPECT_EQ(translate("printing", source, options), "0:");
  }

  // What the program prints that is made of every C file here.
  std::string output() const {
    const Outcome compiled = compile(c_compilers().front());
    if (compiled.status != 0) return compiled.err;
    const Outcome outcome = run_program();
    return outcome.out + outcome.err;
  }

  // The files here, hidden ones included, on one line.
  std::string files() const { return run("echo $(ls -A)").out; }
};

}  // namespace test
