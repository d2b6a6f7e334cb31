// The operations of the postfix code: what an ApplyOperation imperative applies to the values
// loaded before it, and what its parameter means. All the numbers here and in operations.def appear
// in listings and traces.
#pragma once

#include "quarvel/driver/records/flag_set.h"

namespace vantel {

// One enumerator for each row of operations.def, with the row's number.
enum class TreeOp {
#define TREE_OP(name, number, traced) name = number,
#include "quarvel/driver/records/operations.def"
};

// The parameter of generator_of_value and static_generator.
enum class Storage { heap, local };

// The parameter of call.
enum class CallKind {
  ordinary,
  local_generator,
  heap_generator,
  inner_generator,
  declared_operator
};

// The parameter of assign: C's own assignment, which copies a row by its descriptor, or one pass
// over the elements of a row.
enum class AssignKind { whole = 1, elements };

// Which parts of a trimscript "lower : upper @ at" are written. Travels in place of trim's mode.
enum class TrimPart { lower = 1, upper = 2, at = 4, set_lwb = 8 };
template <>
inline constexpr bool is_flag<TrimPart> = true;
using TrimShape = FlagSet<TrimPart>;

// clang-format off
enum class DyadicOp {
  plus, minus, upb, lwb, andth, orel, lt, gt, le, ge, eq, ne, times, divide, over, mod, power, i,
  shl, shr, elem, plusab, minusab, timesab, overab, modab, divab, is, isnt, conjunction,
  disjunction, plusto, cycle,
};

enum class MonadicOp {
  plus, minus, upb, lwb, negation, abs, bin, repr, leng, shorten, odd, sign, round, entier, re, im,
  arg, conj,
};
// clang-format on

constexpr bool is_assigning(DyadicOp op) {
  return (op >= DyadicOp::plusab && op <= DyadicOp::divab) || op == DyadicOp::plusto;
}

// The parameter of dyadic and monadic: a standard operator and its version, which counts from
// 1 along the operand classes that the operator admits, or else a BIOP that a module defines.
class OperatorNumber {
 public:
  static constexpr int first_biop = 1000;

  constexpr explicit OperatorNumber(int number) : number_(number) {}
  constexpr OperatorNumber(DyadicOp op, int version)
      : number_(pack(static_cast<int>(op), version)) {}
  constexpr OperatorNumber(MonadicOp op, int version)
      : number_(pack(static_cast<int>(op), version)) {}

  constexpr int number() const { return number_; }
  constexpr bool is_biop() const { return number_ >= first_biop; }
  constexpr int op_number() const { return number_ / versions; }
  constexpr int version() const { return number_ % versions; }
  constexpr DyadicOp dyadic() const { return static_cast<DyadicOp>(op_number()); }
  constexpr MonadicOp monadic() const { return static_cast<MonadicOp>(op_number()); }

  friend constexpr bool operator==(OperatorNumber, OperatorNumber) = default;

 private:
  static constexpr int versions = 16;

  static constexpr int pack(int op, int version) { return op * versions + version; }

  int number_;
};

// An operation and its parameter, which holds something else for each operation. Each accessor
// asserts that the operation has a parameter of its kind. The parameter of straighten and of
// format, and that of trim (its count of operands, or in a tree its TrimShape), are read as they
// stand.
struct Operation {
  TreeOp op;
  int param = 0;

  Storage storage() const;                 // generator_of_value and static_generator
  CallKind call_kind() const;              // call
  OperatorNumber operator_number() const;  // dyadic and monadic
  AssignKind assign_kind() const;          // assign
  int operand_count() const;               // pack_arguments and bounds
  int index_count() const;                 // the subscripts of a simple_index, and the trimmers too
                                           // of a trim_index
  int field() const;                       // select: from 1
  int member() const;                      // unite: of the union
  int dimensions() const;                  // istruct_to_row and vacuum: 0 for a vector

  bool is_formula() const { return op == TreeOp::dyadic || op == TreeOp::monadic; }

  bool operator==(const Operation&) const = default;
};

}  // namespace vantel
