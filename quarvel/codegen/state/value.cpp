/*
 * Builds operator trees and takes them apart in a loop that keeps its work in the root's operand
 * list.
 */
#include "quarvel/codegen/state/value.h"

#include <iterator>

namespace vantel::codegen {

OperatorTree::OperatorTree(TreeOp op, int param, std::vector<Value> operands)
    : Operation{op, param}, operands(std::move(operands)) {}

OperatorTree::~OperatorTree() {
  while (!operands.empty()) {
    auto* tree = std::get_if<OperatorTree>(&operands.back().form);
    std::vector<Value> orphans;
    // Emptied before the pop, so destroying this child goes no deeper.
    if (tree) orphans.swap(tree->operands);
    operands.pop_back();
    std::move(orphans.begin(), orphans.end(), std::back_inserter(operands));
  }
}

}  // namespace vantel::codegen
