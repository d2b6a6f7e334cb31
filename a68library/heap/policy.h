// When the heap collects instead of growing, and the parameters that a program can tune.
#pragma once

namespace a68 {

struct Policy {
  bool (*should_collect)();  // Asked when there is no free cell of the kind wanted.
  void (*after_collection)();
};

const Policy& current_policy();

}  // namespace a68
