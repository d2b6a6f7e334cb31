/*
 * Gives the one untyped `param` of an operation a typed reading for each kind of tree operation.
 * Each accessor names the operations whose parameter has its meaning, and a shared check compares
 * `op` with them before the number is used.
 */
#include "quarvel/driver/records/operations.h"

#include <initializer_list>

#include "quarvel/driver/diagnostics.h"

namespace vantel {
namespace {

int parameter_of(const Operation& operation, std::initializer_list<TreeOp> ops) {
  // Asking a `call` for its `storage()` matches neither listed operation, so it ends in the
  // assertion instead of casting a call kind to `Storage`.
  for (TreeOp op : ops)
    if (operation.op == op) return operation.param;
  fail_assertion("the parameter does not fit the operation");
}

}  // namespace

Storage Operation::storage() const {
  return Storage(parameter_of(*this, {TreeOp::generator_of_value, TreeOp::static_generator}));
}

CallKind Operation::call_kind() const { return CallKind(parameter_of(*this, {TreeOp::call})); }

OperatorNumber Operation::operator_number() const {
  // Both kinds share this reading; `op` still tells dyadic from monadic.
  return OperatorNumber(parameter_of(*this, {TreeOp::dyadic, TreeOp::monadic}));
}

AssignKind Operation::assign_kind() const {
  return AssignKind(parameter_of(*this, {TreeOp::assign}));
}

int Operation::operand_count() const {
  return parameter_of(*this, {TreeOp::pack_arguments, TreeOp::bounds});
}

int Operation::index_count() const {
  return parameter_of(*this, {TreeOp::simple_index, TreeOp::trim_index});
}

int Operation::field() const { return parameter_of(*this, {TreeOp::select}); }
int Operation::member() const { return parameter_of(*this, {TreeOp::unite}); }

int Operation::dimensions() const {
  return parameter_of(*this, {TreeOp::istruct_to_row, TreeOp::vacuum});
}

}  // namespace vantel
