/*
 * Settles, when a range ends, which of its labels are complete and which the enclosing range must
 * take over. split_labels empties the range's list and sorts it; close_labels then returns the
 * resolved labels, while close_routine_labels puts both kinds on the stream at once. Both need a
 * range that has an outer one.
 */
#include "quarvel/frontend/state/labels.h"

#include <utility>

#include "quarvel/frontend/state/compilation.h"

namespace vantel::frontend {
namespace {

struct SplitLabels {
  std::vector<Labdec> resolved;
  std::vector<Labdec> outgoing;
};

SplitLabels split_labels(Range& range) {
  SplitLabels split;
  const LabelList labels = std::exchange(range.labels, {});
  for (Labdec label : labels.oldest_first()) {
    // A label unset here with number 7, whose name the outer range knows as 4, gets alias 4 and
    // counts as resolved.
    if (label.alias != Labdec::own_label)
      if (const Labdec* known = range.outer->labels.find(label.name)) label.alias = known->label;
    (label.alias == Labdec::outer_label ? split.outgoing : split.resolved).push_back(label);
  }
  return split;
}

}  // namespace

Labdec* LabelList::find(const std::string& name) {
  const auto found = positions_.find(name);
  return found == positions_.end() ? nullptr : &labels_[found->second];
}

Labdec& LabelList::add(Labdec label) {
  // Positions are kept, not pointers, because the labels move when the vector grows.
  positions_[label.name] = labels_.size();
  return labels_.emplace_back(std::move(label));
}

Labdec& label_named(Compilation& c, const std::string& name) {
  LabelList& labels = c.range().labels;
  if (Labdec* known = labels.find(name)) return *known;
  return labels.add({name, c.new_label_number(), Labdec::outer_label, true});
}

std::vector<Labdec> close_labels(Compilation& c) {
  SplitLabels split = split_labels(c.range());
  // These are handed on newest first, so the outer list holds them in reverse order.
  for (auto label = split.outgoing.rbegin(); label != split.outgoing.rend(); ++label)
    c.range().outer->labels.add(std::move(*label));
  return std::move(split.resolved);
}

void close_routine_labels(Compilation& c) {
  const SplitLabels split = split_labels(c.range());
  for (const Labdec& label : split.resolved) c.out.put(label);
  for (const Labdec& label : split.outgoing) c.out.put(c.range().outer->labels.add(label));
}

}  // namespace vantel::frontend
