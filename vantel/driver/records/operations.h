// The operations of the postfix code: what an Oper imperative applies to the values loaded before
// it, and what its parameter means. All the numbers here appear in listings and traces.
#pragma once

#include "vantel/driver/records/flag_set.h"

namespace vantel {

enum class TreeOp {
  statgrab = 1,
  parampack,
  select,
  copy,
  trim,
  simpleindex,
  trimindex,
  dyngrab,
  boundpack,
  dyadic_op,
  monadic_op,
  straight,
  prestraight,
  strindex,
  assign,
  default_bound,
  deref,
  call,
  voiding,
  niltom,
  gotoproc,
  gotom,
  realtocompl,
  inttoreal,
  inttobits,
  arrarr,
  vecarr,
  isvec,
  is,
  unite,
  uniteu,
  isarr,
  skiptom,
  vec,
  arr,
  deunite,
  bitstovbool,
  vac,
  ytypetom,
  mtoxtype,
  static_generator = 50,
  format,
};

// The parameter of statgrab and static_generator.
enum class Storage { heap, local };

// The parameter of call.
enum class CallKind {
  ordinary,
  local_generator,
  heap_generator,
  inner_generator,
  declared_operator
};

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

// The parameter of dyadic_op and monadic_op: a standard operator and its version, which counts from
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

}  // namespace vantel
