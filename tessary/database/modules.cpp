/*
 * Keeps the modules in one ordered list, finds them by name and derives each module's users from
 * the uses. The records sit in a deque that only grows at its end, so pointers to them stay valid.
 * New order or removal calls for new numbers.
 */
#include "tessary/database/modules.h"

#include <algorithm>

namespace kv {

bool StarPair::applies(std::string_view star_characters) const {
  const bool present = star_characters.find(character) != star_characters.npos;
  // With the characters "XT", `*T` applies and `%T` does not.
  return !conditional() || present == (kind == Kind::present);
}

std::string StarPair::text() const {
  return conditional() ? std::string{static_cast<char>(kind), character} : "";
}

ModuleRecord* ModuleList::find_module(std::string_view name) const {
  const auto found = by_name_.find(name);
  return found == by_name_.end() ? nullptr : found->second;
}

ModuleRecord& ModuleList::find_or_add(std::string_view name) {
  if (ModuleRecord* known = find_module(name)) return *known;
  ModuleRecord& module = records_.emplace_back();
  module.name = name;
  order_.push_back(&module);
  module.number = static_cast<int>(order_.size());
  // The key must view the record's own name, as the argument may not outlive the call.
  by_name_.emplace(module.name, &module);
  longest_name_ = std::max(longest_name_, static_cast<int>(name.size()));
  return module;
}

void ModuleList::remove(const std::vector<ModuleRecord*>& modules) {
  for (const ModuleRecord* module : modules) by_name_.erase(module->name);
  // The index decides who stays, so the names must have left it first.
  std::erase_if(order_, [&](const ModuleRecord* module) { return !find_module(module->name); });
  number_modules();
  build_used_by();
}

void ModuleList::sort_by_level() {
  // The stable sort keeps this reversal among equals: A, B of one level become B, A.
  std::reverse(order_.begin(), order_.end());
  std::stable_sort(order_.begin(), order_.end(), [](const ModuleRecord* a, const ModuleRecord* b) {
    return a->level < b->level;
  });
  number_modules();
}

void ModuleList::build_used_by() {
  for (ModuleRecord* module : order_) module->used_by.clear();
  for (auto user = order_.rbegin(); user != order_.rend(); ++user)
    for (auto use = (*user)->uses.rbegin(); use != (*user)->uses.rend(); ++use)
      use->module->used_by.push_back({*user, use->star});
}

void ModuleList::number_modules() {
  int number = 0;
  for (ModuleRecord* module : order_) module->number = ++number;
}

}  // namespace kv
