// Entering recursive modes: rewriting entries, finding the cycles that make a mode illegal, and
// merging modes that unfold to the same infinite tree.
#include <algorithm>
#include <bitset>
#include <set>
#include <utility>

#include "quarvel/driver/records/match.h"
#include "quarvel/frontend/modes/mode_table.h"

namespace vantel::frontend {
namespace {

// Whether two entries differ in nothing but the modes they are made of.
bool same_outline(const ModeEntry& a, const ModeEntry& b) {
  if (a.index() != b.index()) return false;
  return match(
      a,
      [&](const UnionMode& x) { return x.members.size() == std::get<UnionMode>(b).members.size(); },
      [&](const ProcWithParametersMode& x) {
        return x.parameters.size() == std::get<ProcWithParametersMode>(b).parameters.size();
      },
      [&](const StructMode& x) {
        const std::vector<StructField>& others = std::get<StructMode>(b).fields;
        return std::ranges::equal(x.fields, others, {}, &StructField::name, &StructField::name);
      },
      [&](const IstructMode& x) { return x.count == std::get<IstructMode>(b).count; },
      [&](const VectorMode& x) { return x.flex == std::get<VectorMode>(b).flex; },
      [&](const RowMode& x) {
        const RowMode& y = std::get<RowMode>(b);
        return x.dimensions == y.dimensions && x.flex == y.flex;
      },
      [](const ProcMode&) { return true; }, [](const StraightMode&) { return true; },
      [](const auto&) { return false; });
}

using ModePair = std::pair<Mode, Mode>;

// Compares entries in the order of their numbers. A difference deep inside two modes also tells
// apart every pair on the way to it, and remembering those spares long rings a walk for each pair.
class Comparison {
 public:
  explicit Comparison(const ModeBuilder& modes) : modes_(modes) {}

  // The pairs of entries that are equal if these two are, or none if they are not. No two entries
  // before `newer` are equivalent.
  std::set<ModePair> modes_equivalent(Mode newer, Mode older) {
    if (!may_be_equal({older, newer})) return {};
    std::set<ModePair> assumed{{older, newer}};
    std::vector<Step> steps{{{older, newer}, 0}};
    for (std::size_t at = 0; at < steps.size(); ++at) {
      const std::vector<Mode> left = components_of(modes_[steps[at].pair.first]);
      const std::vector<Mode> right = components_of(modes_[steps[at].pair.second]);
      for (std::size_t i = 0; i < left.size(); ++i) {
        if (left[i] == right[i]) continue;
        const ModePair pair = std::minmax({left[i].without_refs(), right[i].without_refs()});
        if (left[i].ref_depth() != right[i].ref_depth() || pair.second < newer ||
            !may_be_equal(pair)) {
          for (; at > 0; at = steps[at].from) different_.insert(steps[at].pair);
          return {};
        }
        if (assumed.insert(pair).second) steps.push_back({pair, at});
      }
    }
    return assumed;
  }

 private:
  struct Step {
    ModePair pair;
    std::size_t from;  // The step whose components these are.
  };

  bool may_be_equal(const ModePair& pair) const {
    return same_outline(modes_[pair.first], modes_[pair.second]) && !different_.contains(pair);
  }

  const ModeBuilder& modes_;
  std::set<ModePair> different_;
};

Mode survivor(const ModeBuilder& modes, Mode mode) {
  while (const auto* replaced = modes.as<ReplacedMode>(mode)) mode = replaced->replacement;
  return mode;
}

// A cycle needs both. Without the first its values would be of endless size, and without the second
// they could be coerced in endless ways. PROC with parameters and STRAIGHT are shields of both
// kinds.
enum class Shield { indirection, structure };

// Looks for a cycle that lacks one kind of shield.
class CycleSearch {
 public:
  CycleSearch(const ModeBuilder& modes, Shield shield) : modes_(modes), shield_(shield) {}

  bool finds_cycle(Mode mode) {
    if (is_shield(mode) || done_[mode.index()]) return false;
    if (entered_[mode.index()]) return true;
    entered_.set(mode.index());
    for (Mode component : components_of(modes_[mode]))
      if (finds_cycle(component)) return true;
    done_.set(mode.index());
    return false;
  }

 private:
  bool is_shield(Mode mode) const {
    const Mode entry = mode.without_refs();
    if (modes_.as<ProcWithParametersMode>(entry) || modes_.as<StraightMode>(entry)) return true;
    if (shield_ == Shield::indirection) return mode.is_ref() || modes_.as<ProcMode>(entry);
    const auto* istruct = modes_.as<IstructMode>(entry);
    return modes_.as<StructMode>(entry) || (istruct && istruct->count != 1);
  }

  const ModeBuilder& modes_;
  Shield shield_;
  std::bitset<max_mode_index + 1> entered_;
  std::bitset<max_mode_index + 1> done_;
};

// The components of these are the modes of values, which are never FLEX.
bool holds_values(const ModeEntry& entry) {
  return std::holds_alternative<UnionMode>(entry) || std::holds_alternative<ProcMode>(entry) ||
         std::holds_alternative<ProcWithParametersMode>(entry) ||
         std::holds_alternative<StraightMode>(entry);
}

}  // namespace

bool ModeBuilder::mode_well_formed(Mode mode) const {
  return !CycleSearch(*this, Shield::indirection).finds_cycle(mode) &&
         !CycleSearch(*this, Shield::structure).finds_cycle(mode);
}

void ModeBuilder::drop_newest() { entries_[count_--] = {}; }

void ModeBuilder::drop_replaced_tail(Mode first) {
  while (newest() >= first && as<ReplacedMode>(newest())) drop_newest();
}

void ModeBuilder::pin_above(int old_count) {
  for (int index = old_count + 1; index <= count_; ++index) entries_[index].pinned = true;
}

void ModeBuilder::forget_memos() {
  for (int index = 1; index <= count_; ++index) entries_[index].memo = {};
}

void ModeBuilder::replace(Renumbering change, Mode first) {
  entries_[change.from.index()].mde = ReplacedMode{change.to};
  for (int index = first.index(); index <= count_; ++index)
    for_each_component(entries_[index].mde, [&](Mode& component) { change.apply(component); });
  forget_memos();
}

void ModeBuilder::move(Renumbering change, Mode first) {
  entries_[change.to.index()] = std::move(entries_[change.from.index()]);
  replace(change, first);
}

void ModeBuilder::settle(Mode first) {
  for (int index = first.index(); index <= count_; ++index) {
    Entry& entry = entries_[index];
    if (!entry.pinned && holds_values(entry.mde))
      for_each_component(entry.mde, [&](Mode& value) { value = normalise_mode(value); });
  }
  for (int index = first.index(); index <= count_; ++index)
    if (auto* united = std::get_if<UnionMode>(&entries_[index].mde))
      united->members = flatten(united->members);
}

std::vector<Renumbering> ModeBuilder::merge_equivalent(Mode first) {
  std::vector<Renumbering> changes;
  const auto merge = [&](Mode a, Mode b) {
    if (a == b) return;
    Renumbering change{std::max(a, b), std::min(a, b)};
    if (is_pinned(change.from) && !is_pinned(change.to) && change.to >= first)
      std::swap(change.from, change.to);
    replace(change, first);
    changes.push_back(change);
  };
  Comparison comparison(*this);
  for (int newer = first.index(); newer <= count_; ++newer)
    for (int older = 1; older < newer; ++older)
      for (const ModePair& pair : comparison.modes_equivalent(Mode(newer), Mode(older)))
        merge(survivor(*this, pair.first), survivor(*this, pair.second));
  return changes;
}

}  // namespace vantel::frontend
