// The classes of mode that the standard operators admit. The versions of an operator count from 1
// along the classes that it admits, in the order of this enumeration: the front end chooses the
// version by the modes of the operands, and the code generator learns their class from it.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <optional>

#include "quarvel/driver/records/flag_set.h"
#include "quarvel/driver/records/operations.h"

namespace vantel {

enum class OperandClass {
  boolean = 1 << 0,
  character = 1 << 1,
  bits = 1 << 2,
  plain_int = 1 << 3,  // INT itself, which is of class integer too.
  integer = 1 << 4,    // Of any length.
  real = 1 << 5,
  complex = 1 << 6,
  char_vector = 1 << 7,
  char_row = 1 << 8,
  vector = 1 << 9,
  row = 1 << 10,
  straight = 1 << 11,
};
template <>
inline constexpr bool is_flag<OperandClass> = true;
using OperandClasses = FlagSet<OperandClass>;

inline constexpr OperandClasses number_classes =
    OperandClass::integer | OperandClass::real | OperandClass::complex;
inline constexpr OperandClasses text_classes = OperandClass::char_vector | OperandClass::char_row;

// IS and ISNT admit names of any mode, and have one version.
constexpr OperandClasses admitted_classes(DyadicOp op) {
  using enum OperandClass;
  constexpr OperandClasses ordered = character | integer | real | text_classes;
  switch (op) {
    case DyadicOp::plus:
    case DyadicOp::times: return character | number_classes | text_classes;
    case DyadicOp::minus:
    case DyadicOp::divide:
    case DyadicOp::power:
    case DyadicOp::minusab: return number_classes;
    case DyadicOp::upb:
    case DyadicOp::lwb:
    case DyadicOp::cycle: return row;
    case DyadicOp::andth:
    case DyadicOp::orel: return boolean;
    case DyadicOp::lt:
    case DyadicOp::gt: return ordered;
    case DyadicOp::le:
    case DyadicOp::ge: return ordered | bits;
    case DyadicOp::eq:
    case DyadicOp::ne: return ordered | bits | boolean | complex;
    case DyadicOp::over:
    case DyadicOp::mod:
    case DyadicOp::overab:
    case DyadicOp::modab: return integer;
    case DyadicOp::i: return integer | real;
    case DyadicOp::shl:
    case DyadicOp::shr:
    case DyadicOp::elem: return bits;
    case DyadicOp::plusab:
    case DyadicOp::timesab: return number_classes | text_classes;
    case DyadicOp::divab: return real | complex;
    case DyadicOp::is:
    case DyadicOp::isnt: return {};
    case DyadicOp::conjunction:
    case DyadicOp::disjunction: return boolean | bits;
    case DyadicOp::plusto: return text_classes;
  }
  return {};
}

constexpr OperandClasses admitted_classes(MonadicOp op) {
  using enum OperandClass;
  switch (op) {
    case MonadicOp::plus:
    case MonadicOp::minus: return number_classes;
    case MonadicOp::upb:
    case MonadicOp::lwb: return vector | row | straight;
    case MonadicOp::negation: return boolean | bits;
    case MonadicOp::abs: return boolean | character | bits | number_classes;
    case MonadicOp::bin:
    case MonadicOp::odd: return integer;
    case MonadicOp::repr: return plain_int;
    case MonadicOp::leng:
    case MonadicOp::shorten: return bits | number_classes;
    case MonadicOp::sign: return integer | real;
    case MonadicOp::round:
    case MonadicOp::entier: return real;
    case MonadicOp::re:
    case MonadicOp::im:
    case MonadicOp::arg:
    case MonadicOp::conj: return complex;
  }
  return {};
}

template <class Op>
concept StandardOp = std::same_as<Op, DyadicOp> || std::same_as<Op, MonadicOp>;

// 0 if `op` admits none of `classes`. A mode of two classes, as INT is, counts at the first that
// the operator admits.
template <StandardOp Op>
constexpr int version_of(Op op, OperandClasses classes) {
  const std::uint32_t admitted = admitted_classes(op).bits();
  if (admitted == 0) return 1;
  const std::uint32_t fitting = classes.bits() & admitted;
  if (fitting == 0) return 0;
  const std::uint32_t earlier = (std::uint32_t{1} << std::countr_zero(fitting)) - 1;
  return std::popcount(admitted & earlier) + 1;
}

// None if `op` has no such version, or admits operands of any mode.
template <StandardOp Op>
constexpr std::optional<OperandClass> class_of(Op op, int version) {
  std::uint32_t rest = admitted_classes(op).bits();
  for (int v = 1; rest != 0; ++v, rest &= rest - 1)
    if (v == version) return static_cast<OperandClass>(rest & -rest);
  return std::nullopt;
}

// The version of `op` for operands of class `operands`, which it must admit.
template <StandardOp Op>
consteval OperatorNumber standard_operator(Op op, OperandClass operands) {
  const int version = version_of(op, operands);
  if (version == 0) throw "the operator admits no operands of that class";
  return OperatorNumber(op, version);
}

// Listings print these numbers.
static_assert(standard_operator(DyadicOp::plus, OperandClass::integer).version() == 2);
static_assert(standard_operator(DyadicOp::plus, OperandClass::complex).version() == 4);
static_assert(standard_operator(DyadicOp::minus, OperandClass::complex).version() == 3);
static_assert(standard_operator(DyadicOp::eq, OperandClass::char_row).version() == 8);
static_assert(standard_operator(DyadicOp::plusab, OperandClass::char_vector).version() == 4);
static_assert(standard_operator(MonadicOp::lwb, OperandClass::row).version() == 2);
static_assert(standard_operator(MonadicOp::abs, OperandClass::complex).version() == 6);

}  // namespace vantel
