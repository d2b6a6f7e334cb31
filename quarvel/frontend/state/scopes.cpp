/*
 * Keeps the visible names in step with the ranges that are open. Opening a range remembers how
 * long the local tables are, and closing it cuts them back to that length, which brings hidden
 * names into view again. Ranges must therefore close in the reverse of the order in which they
 * opened. Operator versions stay in a deque, so the pointers that link them remain valid as more
 * are added.
 */
#include "quarvel/frontend/state/scopes.h"

#include <algorithm>
#include <numeric>

namespace vantel::frontend {
namespace {

template <class Entry>
Entry* if_of_level(Entry* entry, int level) {
  return entry && entry->level == level ? entry : nullptr;
}

}  // namespace

int report_order(const std::string& name) {
  constexpr int keys = 64;
  // In ASCII the letters of "ab" add up to 195, which leaves 3; "ba" gets the same key.
  return std::accumulate(name.begin(), name.end(), 0) % keys;
}

OperatorVersion& Scopes::add_version(Operator& op, OperatorVersion version) {
  version.next = op.versions;
  op.versions = &versions_.emplace_back(version);
  return versions_.back();
}

DeclaredIdentifier* Scopes::identifier_declared_here(const std::string& name) const {
  return if_of_level(local.identifiers.find(name), current_->level);
}

BoldWord* Scopes::bold_word_declared_here(const std::string& name) const {
  return if_of_level(local.bold_words.find(name), current_->level);
}

void Scopes::propagate_max(int level, DeclarationNumber lifetime) {
  // For something of level 2, used in nested routines of levels 5, 3 and 1, the first two are
  // raised and the walk ends at the third.
  for (RoutineRecord* r = current_->routine; r && r->level > level; r = r->outer)
    r->routine.lifetime = std::max(r->routine.lifetime, lifetime);
}

void Scopes::count_identifiers() {
  identifier_count_ = std::max(identifier_count_, current_->declaration_count);
}

OpenRange::OpenRange(Scopes& scopes)
    : scopes_(scopes),
      outer_identifiers_(scopes.local.identifiers.size()),
      outer_bold_words_(scopes.local.bold_words.size()) {
  Range& outer = scopes.range();
  range_.outer = &outer;
  range_.routine = outer.routine;
  range_.level = outer.level + 1;
  range_.repeats = outer.repeats;
  range_.declaration_count = outer.declaration_count;
  range_.flags.set(ClauseFlag::declares, outer.has_inner_prelude);
  scopes.current_ = &range_;
}

OpenRange::~OpenRange() {
  // This has to come first, while the closing range is still the current one.
  scopes_.count_identifiers();
  scopes_.local.identifiers.shrink_to(outer_identifiers_);
  scopes_.local.bold_words.shrink_to(outer_bold_words_);
  scopes_.current_ = range_.outer;
}

}  // namespace vantel::frontend
