/*
 * Builds the operator nodes of value trees, and destroys them with a loop rather than by
 * recursion, so that a deep tree does not use up the C++ stack.
 */
#include "vantel/codegen/values/value.h"

#include <iterator>

namespace vantel::codegen {

TREEOPER::TREEOPER(TreeOp op, int param, std::vector<VALUE> operands)
    : op(op), param(param), operands(std::move(operands)) {}

TREEOPER::~TREEOPER() {
  while (!operands.empty()) {
    auto* tree = std::get_if<TREEOPER>(&operands.back().extra);
    std::vector<VALUE> orphans;
    // The children are taken out first, so that the pop destroys a node with no operands left;
    // they then join the list and are treated likewise.
    if (tree) orphans.swap(tree->operands);
    operands.pop_back();
    std::move(orphans.begin(), orphans.end(), std::back_inserter(operands));
  }
}

}  // namespace vantel::codegen
