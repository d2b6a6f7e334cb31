#include "quarvel/codegen/operators/signatures.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "quarvel/codegen/operators/standard.h"

namespace vantel::codegen {
namespace {

// Sets of C types.
enum class Sort {
  any,
  whole,       // BOOL, CHAR, BITS and INT.
  number,      // Those, and REAL.
  arithmetic,  // INT and REAL.
  real,
  longer,   // Of a mode that has a longer one.
  shorter,  // Of a mode that has a shorter one.
  plain_int,
  complex,
  string,
  chars,
  counted,  // A vector or a STRAIGHT.
  row,
  row_name,  // Of a fixed row or vector.
  pointer,   // Any other name.
  same,      // As the first operand.
};

// Stands for each version that has no line of its own.
struct Other {};
constexpr Other other;

template <class Op>
struct Signature {
  static constexpr int any_other = -1;

  // The version for operands of a class that the operator admits...
  constexpr Signature(Op op, OperandClass operands, Sort first, Sort last, Sort result)
      : op(op),
        operands(operands),
        version(version_of(op, operands)),
        first(first),
        last(last),
        result(result) {
    if (version == 0) throw "the operator admits no operands of that class";
  }
  // ...the rest...
  constexpr Signature(Op op, Other, Sort first, Sort last, Sort result)
      : op(op), version(any_other), first(first), last(last), result(result) {}
  // ...or one that only a BIOP gives.
  constexpr Signature(OperatorNumber biop, Sort first, Sort last, Sort result)
      : op(static_cast<Op>(biop.op_number())),
        version(biop.version()),
        first(first),
        last(last),
        result(result) {}

  Op op;
  std::optional<OperandClass> operands;
  int version;
  Sort first;
  Sort last;  // The same operand again, for a monadic operator.
  Sort result;
};

using enum Sort;
using M = MonadicOp;
using D = DyadicOp;
using C = OperandClass;

// Version 0 of = and /=, which only a BIOP gives, compares as C does.
constexpr OperatorNumber equal_bits(D::eq, 0);

// clang-format off
constexpr Signature<M> monadic_signatures[] = {
  {M::plus,     other,      any,     any, same},
  {M::plus,     other,      number,  any, number},
  {M::minus,    C::complex, complex, any, complex},
  {M::minus,    other,      number,  any, number},
  {M::upb,      C::row,     row,     any, number},
  {M::upb,      other,      counted, any, number},
  {M::lwb,      C::row,     row,     any, number},
  {M::lwb,      other,      any,     any, number},
  {M::abs,      C::complex, complex, any, number},
  {M::abs,      other,      number,  any, number},
  {reinterpretation,       any,     any, any},
  {M::bin,      other,      number,  any, number},
  {M::leng,     other,      complex, longer,  complex},
  {M::leng,     other,      number,  longer,  number},
  {M::shorten,  other,      complex, shorter, complex},
  {M::shorten,  other,      number,  shorter, number},
  {M::negation, other,      whole,   any, number},
  {M::odd,      other,      whole,   any, number},
  {M::repr,     other,      number,  any, number},
  {M::sign,     other,      number,  any, number},
  {M::round,    other,      real,    any, number},
  {M::entier,   other,      real,    any, number},
  {M::re,       other,      complex, any, number},
  {M::im,       other,      complex, any, number},
  {M::arg,      other,      complex, any, number},
  {M::conj,     other,      complex, any, same},
};

// For an assigning operator, the first operand here is the variable that is changed.
constexpr Signature<D> dyadic_signatures[] = {
  {D::plus,        C::character,   whole,     whole,   string},
  {D::plus,        C::complex,     complex,   complex, complex},
  {D::plus,        C::char_vector, string,    string,  string},
  {D::plus,        C::char_row,    chars,     chars,   chars},
  {D::plus,        other,          number,    number,  number},
  {D::plus,        other,          pointer,   whole,   same},
  {D::minus,       C::complex,     complex,   complex, complex},
  {D::minus,       other,          number,    number,  number},
  {D::minus,       other,          pointer,   whole,   same},
  {D::minus,       other,          pointer,   same,    number},
  {D::times,       C::character,   whole,     whole,   string},
  {D::times,       C::complex,     complex,   complex, complex},
  {D::times,       C::char_vector, string,    whole,   string},
  {D::times,       C::char_vector, plain_int, string,  string},
  {D::times,       C::char_row,    chars,     whole,   chars},
  {D::times,       C::char_row,    plain_int, chars,   chars},
  {D::times,       other,          number,    number,  number},
  {D::divide,      C::complex,     complex,   complex, complex},
  {D::divide,      other,          number,    number,  number},
  {D::over,        other,          number,    number,  number},
  {D::mod,         other,          whole,     whole,   number},
  {D::power,       C::complex,     complex,   whole,   same},
  {D::power,       other,          arithmetic, whole,  number},
  {D::i,           other,          number,    number,  complex},
  {D::upb,         other,          whole,     row,     number},

  {D::lt,          C::char_vector, string,    string,  number},
  {D::lt,          C::char_row,    chars,     chars,   number},
  {D::lt,          other,          number,    number,  number},
  {D::lt,          other,          pointer,   pointer, number},
  {D::le,          C::bits,        whole,     whole,   number},
  {D::le,          C::char_vector, string,    string,  number},
  {D::le,          C::char_row,    chars,     chars,   number},
  {D::le,          other,          number,    number,  number},
  {D::le,          other,          pointer,   pointer, number},
  {D::eq,          C::complex,     complex,   complex, number},
  {D::eq,          C::char_vector, string,    string,  number},
  {D::eq,          C::char_row,    chars,     chars,   number},
  {D::eq,          other,          number,    number,  number},
  {D::eq,          other,          pointer,   pointer, number},
  {equal_bits,                     number,    number,  number},
  {equal_bits,                     pointer,   pointer, number},
  {D::is,          other,          row_name,  same,    number},
  {D::is,          other,          number,    number,  number},
  {D::is,          other,          pointer,   pointer, number},
  {D::conjunction, other,          whole,     whole,   number},

  {D::plusab,      C::complex,     complex,   complex, same},
  {D::plusab,      C::char_vector, string,    string,  same},
  {D::plusab,      C::char_row,    chars,     chars,   same},
  {D::plusab,      other,          number,    number,  same},
  {D::plusab,      other,          pointer,   whole,   same},
  {D::minusab,     C::complex,     complex,   complex, same},
  {D::minusab,     other,          number,    number,  same},
  {D::minusab,     other,          pointer,   whole,   same},
  {D::timesab,     C::complex,     complex,   complex, same},
  {D::timesab,     C::char_vector, string,    whole,   same},
  {D::timesab,     C::char_row,    chars,     whole,   same},
  {D::timesab,     other,          number,    number,  same},
  {D::overab,      other,          number,    number,  same},
  {D::modab,       other,          whole,     whole,   same},
  {D::divab,       C::complex,     complex,   complex, same},
  {D::divab,       other,          number,    number,  same},
  {D::plusto,      C::char_row,    chars,     chars,   same},
  {D::plusto,      other,          string,    string,  same},
};
// clang-format on

// The operator under which the table lists this one.
constexpr DyadicOp listed_as(DyadicOp op) {
  switch (op) {
    case D::lwb: return D::upb;
    case D::gt: return D::lt;
    case D::ge: return D::le;
    case D::ne: return D::eq;
    case D::isnt: return D::is;
    case D::andth:
    case D::orel:
    case D::disjunction:
    case D::shl:
    case D::shr:
    case D::elem: return D::conjunction;
    default: return op;  // Most operators have rows of their own.
  }
}

// The lines of an operator serve those listed under it, whose versions for the same classes must
// be the same.
constexpr bool versions_agree() {
  for (int n = 0; n <= static_cast<int>(D::cycle); ++n) {
    const DyadicOp op = static_cast<DyadicOp>(n);
    for (const Signature<D>& s : dyadic_signatures)
      if (s.op == listed_as(op) && s.operands && version_of(op, *s.operands) != s.version)
        return false;
  }
  return true;
}
static_assert(versions_agree());

struct Use {
  int version;
  Mode first;
  Mode last;
  Mode result;
};

bool is_of_sort(const CEmitter& e, Mode mode, Sort sort, Mode first) {
  const Mode type = e.types.canonical_representation(mode);
  const std::optional<Family> family = family_of(type);
  switch (sort) {
    case any: return type != void_mode;
    case whole:
      return type == bool_mode || type == char_mode || family == Family::bits ||
             family == Family::integer;
    case number: return family == Family::real || is_of_sort(e, mode, whole, first);
    // As the handlers test them, on the mode itself.
    case arithmetic: return family_of(mode) == Family::integer || family_of(mode) == Family::real;
    case real: return family_of(mode) == Family::real;
    case longer: return family_of(mode) && length_of(mode) < max_length;
    case shorter: return family_of(mode) && length_of(mode) > min_length;
    case plain_int: return type == int_mode;
    case complex: return family == Family::complex;
    case string: return type == vc_mode;
    case chars: return type == rc_mode;
    case counted:
      return !type.is_ref() &&
             (e.modes.is_any_vector(type) || e.modes.kind(type) == ModeKind::straight);
    case row: return !type.is_ref() && e.modes.is_any_array(type);
    case row_name: return e.modes.is_ref_fixed_row(mode);
    case pointer: return type.is_ref();
    case same: return type == e.types.canonical_representation(first);
  }
  return false;
}

// A version that has no lines of its own must be one of a class that the handler reads, and the
// operator's other lines serve it; an operator that admits operands of any mode reads none. An
// operator that the table lacks is left for its handler to refuse.
template <class Op>
bool fits(const CEmitter& e, std::span<const Signature<Op>> table, Op op, Op numbered_by,
          const Use& use) {
  const auto is_listed = [&](int version) {
    return std::ranges::any_of(table, [&](auto& s) { return s.op == op && s.version == version; });
  };
  int version = use.version;
  if (!is_listed(version)) {
    if (!class_of(numbered_by, version) && !admitted_classes(numbered_by).empty()) return false;
    version = Signature<Op>::any_other;
  }
  return !is_listed(version) || std::ranges::any_of(table, [&](const Signature<Op>& s) {
    // A result can be thrown away, unless the C needs a temporary of its mode.
    const bool discarded =
        use.result == void_mode && s.first != complex && s.result != complex && s.result != any;
    return s.op == op && s.version == version && is_of_sort(e, use.first, s.first, use.first) &&
           is_of_sort(e, use.last, s.last, use.first) &&
           (discarded || is_of_sort(e, use.result, s.result, use.first));
  });
}

// ANDTH and OREL come here only as BIOPs, whose versions are read as those of AND and OR.
constexpr DyadicOp numbered_as(DyadicOp op) {
  if (op == D::andth) return D::conjunction;
  if (op == D::orel) return D::disjunction;
  return op;
}

Use use_of(const Node& node) {
  return {node.operator_number().version(), node.left().mode, node.right().mode, node.mode};
}

}  // namespace

bool fits_signature(const CEmitter& e, const Node& node, MonadicOp op) {
  // The C of + is its operand as it stands, which cannot be voided.
  if (op == M::plus && node.mode == void_mode) return false;
  return fits<M>(e, monadic_signatures, op, op, use_of(node));
}

bool fits_signature(const CEmitter& e, const Node& node, DyadicOp op) {
  Use use = use_of(node);
  if (op == D::plusto) std::swap(use.first, use.last);
  if (is_assigning(op)) {
    if (!use.first.is_ref()) return false;
    const Mode name = std::exchange(use.first, use.first.referent());
    if (use.result == name) use.result = use.first;
    if (use.result != use.first && use.result != void_mode) return false;
  }
  return fits<D>(e, dyadic_signatures, listed_as(op), numbered_as(op), use);
}

}  // namespace vantel::codegen
