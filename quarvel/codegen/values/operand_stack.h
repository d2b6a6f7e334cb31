// The operand stack of one phrase. The front end describes a unit in postfix: loads push values,
// and each operation gathers some into a tree. Nothing is evaluated here.
#pragma once

#include <optional>
#include <vector>

#include "quarvel/codegen/state/value.h"

namespace vantel::codegen {

class OperandStack {
 public:
  bool empty() const { return values_.empty(); }
  int size() const { return static_cast<int>(values_.size()); }

  void push(Value value) { values_.push_back(std::move(value)); }
  Value& top();
  Value pop();
  std::vector<Value> pop(int count);  // In the order in which they were pushed.

  void build_tree_operator(const ApplyOperation& operation);

 private:
  struct ParameterPack {
    Mode procedure;
    std::vector<Value> parameters;
  };

  void push_tree(const ApplyOperation& operation, int operand_count);
  void push_call(const ApplyOperation& operation);

  std::vector<Value> values_;
  std::optional<ParameterPack> pack_;  // Waits for its procedure and its call.
};

}  // namespace vantel::codegen
