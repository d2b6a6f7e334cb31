// Each line of the input defines a symbol, as its name, a blank and a template. Each is expanded
// with the group cursor that the one before has left, and the command is cut into its words.

#include "osif/process.h"
#include "tessary/engine/templates.h"
#include "tessary/failure.h"
#include "tests/fuzz/inputs/harness.h"

void fuzz::try_input(std::string_view input) {
  kv::SymbolTable symbols;
  symbols.set(kv::Local::modname, "calc");
  symbols.set(kv::Local::srcname, "old(1)/it's.a68");
  std::vector<std::string> names;
  for (std::string_view line : split(input, '\n')) {
    const std::size_t blank = line.find(' ');
    if (blank == line.npos) continue;
    names.emplace_back(line.substr(0, blank));
    symbols.define_symbol(names.back(), std::string(line.substr(blank + 1)));
  }

  // As in a build step, the first error is the last.
  kv::GroupCursor cursor;
  kv::attempt(
      [&] {
        for (const std::string& name : names)
          osif::run_command_line(expand_template(symbols, *symbols.find_symbol(name), cursor));
      },
      osif::ignore_msg);
}
