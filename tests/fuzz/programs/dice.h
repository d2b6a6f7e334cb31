// Chance that depends on the seed alone. The library's distributions differ between systems, so
// only its engine is used.
#pragma once

#include <cstdint>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

namespace oracle {

class Dice {
 public:
  explicit Dice(std::uint64_t seed) : engine_(seed) {}

  std::uint64_t word() { return engine_(); }
  int between(int low, int high) { return low + static_cast<int>(word() % (high - low + 1)); }
  bool one_in(int chances) { return word() % chances == 0; }

  template <class Items>
  auto pick(const Items& items) {
    return items[word() % std::size(items)];
  }

  // Each item is as likely as its `weight` says.
  template <class Items>
  auto pick_by_weight(const Items& items) {
    int total = 0;
    for (const auto& item : items) total += item.weight;
    auto item = std::begin(items);
    for (int rest = between(1, total); rest > item->weight; ++item) rest -= item->weight;
    return *item;
  }

  template <class Item>
  std::vector<Item> shuffled(std::vector<Item> items) {
    for (std::size_t n = items.size(); n > 1; --n) std::swap(items[n - 1], items[word() % n]);
    return items;
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace oracle
