// Formulas of integers that C works out as it translates. Where one leaves the range of the C type
// of its mode, or divides by zero, C warns, though the program may never come to it; and one that
// it comes to must overflow as it runs, as any other formula would. So such a formula keeps an
// operand in a variable, which C does not know.
//
// C also knows bits of formulas of BITS, as that x & 4 lacks 8, and the range of an integer cast
// from a narrower type, and warns of a comparison that either settles; so they are followed here
// too.

#include <limits>

#include "quarvel/codegen/operators/evaluation.h"
#include "quarvel/codegen/operators/standard.h"
#include "quarvel/codegen/values/denotations.h"

namespace vantel::codegen {
namespace {

template <class CType>
constexpr IntegerRange range_of() {
  return {std::numeric_limits<CType>::min(), std::numeric_limits<CType>::max()};
}

// The C types of the integers, as values.h declares them.
IntegerRange range_of(const CEmitter& e, Mode mode) {
  const std::string type = e.types.standard_c_name(mode);
  if (type == "SSINT") return range_of<signed char>();
  if (type == "SINT") return range_of<short>();
  if (type == "INT") return range_of<int>();
  return range_of<long long>();
}

// As C converts to a narrower type: the bits that fit, in two's complement.
long long narrowed(long long number, IntegerRange range) {
  const unsigned long long span = static_cast<unsigned long long>(range.greatest) * 2 + 1;
  if (span == std::numeric_limits<unsigned long long>::max()) return number;
  const unsigned long long bits = static_cast<unsigned long long>(number) & span;
  return bits > static_cast<unsigned long long>(range.greatest)
             ? static_cast<long long>(bits) - static_cast<long long>(span) - 1
             : static_cast<long long>(bits);
}

// Nothing where C would find the formula undefined, or its result beyond the range.
std::optional<long long> worked_out(Arithmetic op, long long left, long long right,
                                    IntegerRange range) {
  long long result = 0;
  bool overflows = false;
  switch (op) {
    case Arithmetic::plus: overflows = __builtin_add_overflow(left, right, &result); break;
    case Arithmetic::minus: overflows = __builtin_sub_overflow(left, right, &result); break;
    case Arithmetic::times: overflows = __builtin_mul_overflow(left, right, &result); break;
    case Arithmetic::over:
      if (right == 0 || (left == std::numeric_limits<long long>::min() && right == -1))
        return std::nullopt;
      result = left / right;
      break;
    case Arithmetic::negation: overflows = __builtin_sub_overflow(0LL, left, &result); break;
  }
  if (overflows || result < range.least || result > range.greatest) return std::nullopt;
  return result;
}

// The number that an identifier stands for, if it is a macro of a denotation. `denoted` reads it.
template <class Number>
std::optional<long long> macro_number(const CEmitter& e, const Value& value,
                                      std::optional<Number> (*denoted)(std::string_view)) {
  const auto* id = value.as<IdentifierValue>();
  if (!id || !is_identifier_number(id->declaration_number)) return std::nullopt;
  const IdentifierInfo& info = e.symbols.id_info(id->declaration_number);
  if (!info.macro || info.integer || !info.imported) return info.integer;
  // Of an imported macro, its definition is all that is known.
  const std::string_view definition = info.definition_text;
  const std::size_t name_end = definition.find(info.c_name) + info.c_name.size();
  if (name_end >= definition.size()) return std::nullopt;
  return denoted(definition.substr(name_end + 1));
}

}  // namespace

KnownBits known_wholly(unsigned long long bits, unsigned long long all) {
  return {all, bits & all};
}

std::optional<long long> known_integer(const CEmitter& e, const Value& value) {
  if (family_of(value.mode) != Family::integer) return std::nullopt;
  if (const auto* constant = value.as<Constant>()) return constant->value;
  if (const auto* fragment = value.as<Fragment>()) {
    if (fragment->integer) return fragment->integer;
    return value.flags.has(ValueFlag::literal) ? denoted_integer(fragment->text) : std::nullopt;
  }
  return macro_number(e, value, denoted_integer);
}

KnownBits known_bits(const CEmitter& e, const Value& value) {
  if (!has_bits(value.mode)) return {};
  const unsigned long long all = all_bits(e, value.mode);
  std::optional<unsigned long long> bits;
  if (const auto* constant = value.as<Constant>()) {
    bits = static_cast<unsigned long long>(constant->value);
  } else if (const auto* fragment = value.as<Fragment>()) {
    if (!value.flags.has(ValueFlag::literal)) return fragment->bits;
    bits = denoted_bits(fragment->text);
  } else if (const std::optional<long long> number = macro_number(e, value, denoted_bits)) {
    bits = static_cast<unsigned long long>(*number);
  }
  return bits ? known_wholly(*bits, all) : KnownBits{};
}

// A bit is known clear in x & y where it is known clear in either, and known set where it is known
// set in both. It is the other way round in x | y.
KnownBits conjunction_bits(KnownBits x, KnownBits y) {
  const unsigned long long clear = (x.known & ~x.set) | (y.known & ~y.set);
  const unsigned long long set = x.set & y.set;
  return {clear | set, set};
}

KnownBits disjunction_bits(KnownBits x, KnownBits y) {
  const unsigned long long clear = x.known & ~x.set & y.known & ~y.set;
  const unsigned long long set = x.set | y.set;
  return {clear | set, set};
}

KnownBits complement_bits(KnownBits x) { return {x.known, x.known & ~x.set}; }

KnownBits bits_in_mode(const CEmitter& e, KnownBits x, Mode from, Mode to) {
  if (!has_bits(to)) return {};
  const unsigned long long all = all_bits(e, to);
  const unsigned long long added = all & ~all_bits(e, from);  // Which C sets clear.
  return {(x.known | added) & all, x.set & all};
}

std::optional<long long> integer_of_bits(const CEmitter& e, const Value& word, Mode to) {
  const KnownBits bits = known_bits(e, word);
  if (bits.known != all_bits(e, word.mode) || family_of(to) != Family::integer) return std::nullopt;
  return narrowed(static_cast<long long>(bits.set), range_of(e, to));
}

KnownBits bits_of_integer(const CEmitter& e, const Value& integer, Mode to) {
  const std::optional<long long> number = known_integer(e, integer);
  return number ? known_wholly(static_cast<unsigned long long>(*number), all_bits(e, to))
                : KnownBits{};
}

std::optional<long long> constant_result(CEmitter& e, const Node& node, Arithmetic op) {
  if (op == Arithmetic::over && hold_zero_divisor(e, node.right())) return std::nullopt;
  const std::optional<long long> left = known_integer(e, node.left());
  const std::optional<long long> right =
      op == Arithmetic::negation ? 0 : known_integer(e, node.right());
  if (!left || !right) return std::nullopt;
  const std::optional<long long> result = worked_out(op, *left, *right, range_of(e, node.mode));
  if (!result) evaluate_into_temporary(e, node.left(), adicops("constant that overflows"));
  return result;
}

// C warns of a division by a zero that it knows, whatever is divided. A macro, too, is held.
bool hold_zero_divisor(CEmitter& e, Value& divisor) {
  if (known_integer(e, divisor) != 0) return false;
  evaluate_into_temporary(e, divisor, adicops("constant that overflows"));
  return true;
}

std::optional<long long> converted(const CEmitter& e, const Value& value, Mode mode) {
  const std::optional<long long> integer = known_integer(e, value);
  if (!integer || family_of(mode) != Family::integer) return std::nullopt;
  return narrowed(*integer, range_of(e, mode));
}

Value with_known_integer(Value value, std::optional<long long> integer) {
  if (auto* fragment = std::get_if<Fragment>(&value.form)) fragment->integer = integer;
  return value;
}

IntegerRange known_range(const CEmitter& e, const Value& value) {
  if (const std::optional<long long> number = known_integer(e, value)) return {*number, *number};
  const auto* fragment = value.as<Fragment>();
  return fragment && fragment->range ? *fragment->range : range_of(e, value.mode);
}

std::optional<IntegerRange> range_in_mode(const CEmitter& e, const Value& integer, Mode to) {
  const IntegerRange range = known_range(e, integer), whole = range_of(e, to);
  if (range.least < whole.least || range.greatest > whole.greatest) return std::nullopt;
  return range;
}

Value with_known_range(Value value, std::optional<IntegerRange> range) {
  if (auto* fragment = std::get_if<Fragment>(&value.form)) fragment->range = range;
  return value;
}

Value with_known_bits(Value value, KnownBits bits) {
  if (auto* fragment = std::get_if<Fragment>(&value.form)) fragment->bits = bits;
  return value;
}

}  // namespace vantel::codegen
