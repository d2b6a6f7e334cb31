// Labels. A jump may come before its label, so the range in which it stands invents a label for it.
// When that range ends, a label that was never set there either turns out to be one that the
// enclosing range already knows, or is handed on to that range.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "quarvel/driver/records/imperative.h"

namespace vantel::frontend {

struct Compilation;

// The labels of one range. The `alias` of each is own_label once it is set, and until then
// outer_label.
class LabelList {
 public:
  Labdec* find(const std::string& name);
  Labdec& add(Labdec label);

  const std::vector<Labdec>& oldest_first() const { return labels_; }

 private:
  std::vector<Labdec> labels_;
  std::unordered_map<std::string, std::size_t> positions_;
};

// The current range's label of this name, which is invented if need be. Valid until the next call.
Labdec& label_named(Compilation& c, const std::string& name);

// Ends the labels of the current range. Gives those that its clause must declare.
std::vector<Labdec> close_labels(Compilation& c);

// The same for the range of a routine text, which declares here all the labels that it names.
void close_routine_labels(Compilation& c);

}  // namespace vantel::frontend
