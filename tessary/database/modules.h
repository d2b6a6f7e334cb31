// The modules of a project, and the graph of their uses.
//
// The list is kept in level order, so that walking it meets each module after those it uses. A
// module's number is its place in the list, which lets every walk keep its own marks in a vector.
#pragma once

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tessary/database/attributes.h"

namespace kv {

// The condition that a source line's first two characters put on what the line says.
struct StarPair {
  enum class Kind : char { always = ' ', present = '*', absent = '%' };

  Kind kind = Kind::always;
  char character = ' ';

  static bool begins_with(char c) { return c == '*' || c == '%'; }

  bool conditional() const { return kind != Kind::always; }
  bool applies(std::string_view star_characters) const;

  // Empty unless conditional.
  std::string text() const;
};

struct ModuleRecord;

// One end of a use, with the condition under which the use holds.
struct ModuleLink {
  ModuleRecord* module;
  StarPair star;
};
using Links = std::vector<ModuleLink>;

struct ModuleRecord {
  std::string name;
  std::string source;  // Without a directory; empty if not known.
  StarPair star;       // The condition of this variant of the source.
  bool decs = true;
  bool recursive = false;
  bool changed = false;  // Read from its source since the database was last read or written.
  int level = 0;
  int number = 0;
  Links uses;
  Links used_by;
  Attributes attributes;
};

class ModuleList {
 public:
  ModuleList() = default;
  ModuleList(const ModuleList&) = delete;
  ModuleList& operator=(const ModuleList&) = delete;

  auto begin() const { return order_.begin(); }
  auto end() const { return order_.end(); }
  std::size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  ModuleRecord& numbered(int number) const { return *order_[number - 1]; }

  ModuleRecord* find_module(std::string_view name) const;

  // A new module is a DECS module without a source, at the end of the list.
  ModuleRecord& find_or_add(std::string_view name);

  // None of them may be used by a module that stays. Their records remain readable.
  void remove(const std::vector<ModuleRecord*>& modules);

  // Modules of equal level come out in the reverse of their former order.
  void sort_by_level();

  // Derives every `used_by` from the uses: the users in reverse list order.
  void build_used_by();

  // Of any module met in this run, for aligning listings.
  int longest_name() const { return longest_name_; }

 private:
  void number_modules();

  std::deque<ModuleRecord> records_;
  std::vector<ModuleRecord*> order_;
  std::unordered_map<std::string_view, ModuleRecord*> by_name_;
  int longest_name_ = 0;
};

// A value for each module, good while the list stays as it is.
template <typename Value>
class PerModule {
 public:
  explicit PerModule(const ModuleList& modules) : cells_(modules.size()) {}

  Value& operator[](const ModuleRecord& module) { return cells_[module.number - 1].value; }

 private:
  struct Cell {
    Value value{};
  };
  std::vector<Cell> cells_;
};

enum class Walk { descend, pass_over, stop };

// Visits `start` and what lies beyond it along `edges`, depth first. `visit` keeps any marks.
template <typename Visit>
void walk_links(std::span<const ModuleLink> start, Links ModuleRecord::*edges, Visit visit) {
  Links waiting(start.rbegin(), start.rend());
  while (!waiting.empty()) {
    const ModuleLink link = waiting.back();
    waiting.pop_back();
    const Walk next = visit(link);
    if (next == Walk::stop) return;
    if (next == Walk::descend)
      waiting.insert(waiting.end(), (link.module->*edges).rbegin(), (link.module->*edges).rend());
  }
}

// For a walk that goes through each module once.
inline Walk descend_once(bool& seen) {
  return std::exchange(seen, true) ? Walk::pass_over : Walk::descend;
}

}  // namespace kv
