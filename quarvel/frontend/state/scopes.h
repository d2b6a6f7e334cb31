// The open ranges and the names that are visible in them. What the library supplies on demand, and
// what has been reported as undeclared, is global instead: it stays for the rest of the module, and
// is sought only when no range has the name.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "quarvel/frontend/state/entries.h"
#include "quarvel/frontend/state/labels.h"

namespace vantel::frontend {

// Entries by name, where a later one hides an earlier one until it is removed again.
template <class Entry>
class NameTable {
 public:
  Entry* find(const std::string& name) const {
    const auto found = visible_.find(name);
    return found == visible_.end() ? nullptr : found->second;
  }

  Entry& enter(Entry& entry) {
    Entry*& visible = visible_[entry.name];
    history_.push_back({&entry, visible});
    visible = &entry;
    return entry;
  }

  std::size_t size() const { return history_.size(); }
  Entry& operator[](std::size_t age) const { return *history_[age].entry; }  // The oldest is 0.

  void shrink_to(std::size_t size) {
    for (; history_.size() > size; history_.pop_back())
      visible_[history_.back().entry->name] = history_.back().hidden;
  }

 private:
  struct Entered {
    Entry* entry;
    Entry* hidden;
  };

  std::unordered_map<std::string, Entry*> visible_;
  std::vector<Entered> history_;
};

struct Names {
  NameTable<DeclaredIdentifier> identifiers;
  NameTable<BoldWord> bold_words;
};

// Reports that could name any of several entries take them by this key, and then newest first.
int report_order(const std::string& name);

struct Range {
  static constexpr DeclarationNumber reserved_numbers = 3;

  Range* outer = nullptr;
  RoutineRecord* routine = nullptr;
  int level = 0;
  DeclarationNumber declaration_count = reserved_numbers;  // The last identifier number in use.
  ClauseFlags flags;
  ClauseFlags separator_flags;     // Wait for the next semicolon.
  bool has_inner_prelude = false;  // The ranges directly inside need no declaration prelude.
  // Its code may run more than once: it lies in a routine text or a loop, or after a label.
  bool repeats = false;
  LabelList labels;
};

class Scopes {
 public:
  Scopes() = default;
  Scopes(const Scopes&) = delete;

  Range& range() { return *current_; }
  // Surrounds the module. It is left with the labels that are wrong at the end.
  Range& outermost() { return outermost_; }

  Names local;
  Names global;

  // Entries last for the whole run. A new one is in no table.
  DeclaredIdentifier& make(DeclaredIdentifier entry) {
    return identifiers_.emplace_back(std::move(entry));
  }
  BoldWord& make(BoldWord entry) { return bold_words_.emplace_back(std::move(entry)); }
  OperatorVersion& add_version(Operator& op, OperatorVersion version);

  // Null unless the name is declared in the current range itself.
  DeclaredIdentifier* identifier_declared_here(const std::string& name) const;
  BoldWord* bold_word_declared_here(const std::string& name) const;

  // Notes that the routines being compiled use something of this level and lifetime.
  void propagate_max(int level, DeclarationNumber lifetime);

  // The highest identifier number used anywhere.
  DeclarationNumber identifier_count() const { return identifier_count_; }
  void count_identifiers();  // Takes in those of the current range so far.

 private:
  friend class OpenRange;

  Range outermost_;
  Range* current_ = &outermost_;
  DeclarationNumber identifier_count_ = 0;
  std::deque<DeclaredIdentifier> identifiers_;
  std::deque<BoldWord> bold_words_;
  std::deque<OperatorVersion> versions_;
};

// A new range inside the current one, open for as long as this object lives.
class OpenRange {
 public:
  explicit OpenRange(Scopes& scopes);
  OpenRange(const OpenRange&) = delete;
  ~OpenRange();

  Range& range() { return range_; }

 private:
  Scopes& scopes_;
  Range range_;
  std::size_t outer_identifiers_;
  std::size_t outer_bold_words_;
};

}  // namespace vantel::frontend
