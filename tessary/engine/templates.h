// Command templates: from the value of a symbol to a command line.
//
//     'name'              the value of a symbol, itself expanded
//     'name>'  'name<'    the next or previous member of a group; 'name' is then that member
//     ?test{then|else}    false if `test` expands to nothing, "off" or "false"; # is "if not",
//                         and several tests in a row mean "or"
//     (file)              emits nothing, but sets exists, param, filename, fdirectory, fname, ftype
//     @ ... ^             ^ goes back to @, so a loop ends when a false test skips its ^
//     \c                  the character c
//
// There is no parse tree. The text is scanned once, and whatever a test or a file parameter has
// emitted is taken back out of the command when its end is reached.
#pragma once

#include <string>

#include "tessary/database/symbols.h"

namespace kv {

// Makes an error of an expansion that would never end.
class ExpansionLimit {
 public:
  explicit ExpansionLimit(const SymbolRecord& outermost) : outermost_(outermost) {}

  void spend(std::size_t steps);

  // Lives while one value is expanded inside another.
  class Nesting {
   public:
    Nesting(ExpansionLimit& limit, std::size_t steps);
    ~Nesting() { --limit_.depth_; }

   private:
    ExpansionLimit& limit_;
  };

 private:
  const SymbolRecord& outermost_;
  std::size_t steps_ = 0;
  int depth_ = 0;
};

// How far the templates of one build step have stepped through a group of symbols.
class GroupCursor {
 public:
  const SymbolRecord* find_template_symbol(const SymbolTable& symbols, std::string_view name);

 private:
  const SymbolRecord* step(const SymbolTable::List& list, std::string_view prefix, bool forwards);

  std::string prefix_;
  std::optional<SymbolTable::List::const_iterator> current_;
};

std::string expand_template(SymbolTable& symbols, const SymbolRecord& symbol, GroupCursor& cursor);

}  // namespace kv
