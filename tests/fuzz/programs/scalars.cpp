// Denotations of the plain modes, and the monadic operators that lead from one to another. REAL
// values are short binary fractions, so that arithmetic on them is exact at every length; the
// limits of each length are only kept, compared and shown.

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/programs/generator.h"

namespace oracle {
namespace {

// MOD binds more tightly than +, so that a + b MOD c means a + (b MOD c).
constexpr int priority_of_plus = 6;
constexpr int priority_of_mod = 7;

// The mask of a mode's width, which must be from 1 to 64, since C does not define a shift by 64.
// Half of it is the largest INT of that width: 32 bits give 4294967295 and then 2147483647.
std::uint64_t all_ones(Mode mode) { return ~std::uint64_t{0} >> (64 - mode->width()); }

Unit whole_denotation(Mode mode, std::int64_t value) {
  // The subtraction is unsigned because the least 64-bit value has no positive counterpart that is
  // signed.
  const std::uint64_t size = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
  // The constant holds the signed value from the start. For -4 the text 4 already yields -4, and
  // the minus added below changes only the text and its level, not the action.
  Unit magnitude = constant(mode, length_words(mode) + std::to_string(size), {value});
  if (value < 0) magnitude = {mode, "-" + magnitude.text, Level::monadic, magnitude};
  return magnitude;
}

// A REAL as the C type of its length holds it. A SHORT REAL denotation is read as a double first.
struct RealType {
  long double largest;
  long double least_normal;
  long double least;  // The least denormal.
  // Gives the value that a denotation has in this type, widened to long double.
  long double (*read)(const char* text);
  // Whether the type has exactly this value, with neither rounding nor overflow.
  bool (*holds)(long double value);
};

RealType real_type(Mode mode) {
  if (mode->length < 0)
    return {FLT_MAX, FLT_MIN, FLT_TRUE_MIN,
            [](const char* text) -> long double {
              const double read = std::strtod(text, nullptr);
              // Past the largest float the result is NAN, which equals nothing, so real_text goes
              // on to more digits. For FLT_MAX it passes over 3.40282347e+38, which is slightly
              // too large as a double, and takes 3.402823466e+38.
              return read <= FLT_MAX ? static_cast<float>(read) : NAN;
            },
            [](long double x) { return std::abs(x) <= FLT_MAX && static_cast<float>(x) == x; }};
  // In both types the range is tested before the conversion, because C does not define the
  // conversion of a value out of range. Infinities and NAN fail that test too.
  if (mode->length == 0)
    return {DBL_MAX, DBL_MIN, DBL_TRUE_MIN,
            [](const char* text) -> long double { return std::strtod(text, nullptr); },
            [](long double x) { return std::abs(x) <= DBL_MAX && static_cast<double>(x) == x; }};
  // Values are carried as long double, so this type holds them all.
  return {LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN,
          [](const char* text) { return std::strtold(text, nullptr); },
          [](long double) { return true; }};
}

// The fewest digits that C reads back as the value.
std::string real_text(const RealType& type, long double value) {
  char text[64];
  // The value must be one that the type holds exactly. Any other would never read back equal, and
  // the loop would not end.
  for (int digits = 1;; ++digits) {
    std::snprintf(text, sizeof text, "%.*Le", digits, value);
    if (type.read(text) == value) return text;
  }
}

// The largest and the least normal, the least denormal and the largest, or another denormal.
Unit real_at_limit(Generator& g, Mode mode) {
  const RealType type = real_type(mode);
  // A small multiple of the least denormal is exact, and at no more than 1000 times it stays below
  // the least normal of every type.
  const long double denormal = type.least * g.dice.between(2, 1000);
  const long double value = g.dice.pick(std::vector{type.largest, type.least_normal, type.least,
                                                    type.least_normal - type.least, denormal});
  // As in whole_denotation, the sign is already in the value of the constant, and the minus adds
  // only text.
  const bool is_negative = g.dice.one_in(3);
  const Unit magnitude = constant(mode, length_words(mode) + real_text(type, value),
                                  {.number = is_negative ? -value : value});
  if (!is_negative) return magnitude;
  return {mode, "-" + magnitude.text, Level::monadic, magnitude};
}

Unit real_denotation(Generator& g, Mode mode) {
  // Values from 0 to 6 in steps of a quarter. Seven quarters are written 1.75 or 175e-2. The part
  // after the point is 0, 25, 50 or 75, so it needs no padding with zeros.
  const int quarters = g.dice.between(0, 24);
  const std::string hundredths = std::to_string(quarters * 25);
  const std::string point = std::to_string(quarters / 4) + "." + std::to_string(quarters % 4 * 25);
  return constant(mode, length_words(mode) + (g.dice.one_in(5) ? hundredths + "e-2" : point),
                  {.number = quarters / 4.0});
}

Unit bits_denotation(Generator& g, Mode mode) {
  // The radix is 2, 4, 8 or 16, with so many bits to a digit.
  const int digit_width = g.dice.between(1, 4);
  std::uint64_t bits = g.dice.word() & all_ones(mode);
  // Apart from the largest, binary denotations stay below 128, which is seven digits at most. The
  // other radices get such small values half of the time.
  if (g.dice.one_in(10))
    bits = all_ones(mode);  // The largest that fits, in every radix.
  else if (digit_width == 1 || g.dice.one_in(2))
    bits %= 128;
  std::string digits;
  // The lowest digit comes first and each later one goes in front. In radix 4, 13 gives 1 and then
  // 3, so 4r31. The test for no digits gives zero its single 0.
  for (std::uint64_t rest = bits; rest != 0 || digits.empty(); rest >>= digit_width)
    digits.insert(digits.begin(), "0123456789abcdef"[rest % (1 << digit_width)]);
  if (g.dice.one_in(8)) digits.insert(0, "0");  // Leading zeros count for nothing.
  return constant(mode, length_words(mode) + std::to_string(1 << digit_width) + "r" + digits,
                  {static_cast<std::int64_t>(bits)});
}

// Both parts go through the check for exactness when the program is run, so a part at the limit of
// its type is refused here.
Unit complex_from_parts(Mode mode, const Unit& re, const Unit& im) {
  return dyadic(mode, re, "I", 9, im, [](Machine&, const Value& a, const Value& b) {
    return checked({a.number.real(), b.number.real()});
  });
}

long double real_of(const Value& x) { return x.number.real(); }
template <class Number>
int sign(Number x) {
  return (x > 0) - (x < 0);
}

// No INT is as large, and C would not say what it becomes.
long double whole_part(const Value& x) {
  constexpr long double beyond_every_int = 0x1p62L;
  require(std::abs(real_of(x)) < beyond_every_int, "overflow");
  return real_of(x);
}

Value rounded(Mode mode, const Value& x) {
  // The range is checked before llround sees the value. A value halfway between two INTs is
  // refused, since C would round it away from zero and another rule might not. So 2.5 is refused,
  // 2.75 gives 3 and -2.25 gives -2.
  require(whole_part(x) - std::floor(real_of(x)) != 0.5, "either neighbour would do");
  return checked(mode, std::llround(real_of(x)));
}

// A value that the shorter type cannot hold is undefined there.
Value shortened(Mode mode, const Value& x) {
  const RealType type = real_type(mode);
  // The imaginary part of a REAL is zero and passes, so one function serves REAL and COMPL.
  require(type.holds(x.number.real()) && type.holds(x.number.imag()), "overflow");
  return x;
}

Value bits_that_fit(Mode mode, const Value& x) {
  // The mask is a run of ones, so a value is no larger than it exactly if no higher bit is set.
  // The cast makes a value with its 64th bit set large instead of negative.
  require(static_cast<std::uint64_t>(x.whole) <= all_ones(mode), "bits are lost");
  return x;
}

Value natural(Mode mode, const Value& x) {
  // Serves BIN, and ABS of BITS. With 64 bits a set top bit makes the value negative, which is
  // caught here. With fewer it leaves the value positive but above the largest INT, which the
  // check below catches.
  require(x.whole >= 0, "the sign bit is set");
  return checked(mode, x.whole);
}

// How the operand's length follows from the result's.
enum class Length { same, shorter, longer, any, plain };

// One monadic operator, as conversion chooses it: by the result that is wanted first, then by
// whether an operand of the right length exists.
struct Conversion {
  Kind result;
  const char* symbol;
  Kind from;
  // That of the operand against the result. A result of length 1 takes an operand of length 0 for
  // LENG, which is marked shorter. With any and plain the result has length 0.
  Length length;
  // Runs on the operand's value. It takes the mode of the result because the limits to be kept are
  // those of the result.
  Value (*apply)(Mode result, const Value& x);
};

// Enough for LENG, since a Value holds whole numbers and REALs alike at full width, whatever the
// length of the mode.
Value unchanged(Mode, const Value& x) { return x; }
Value whole_that_fits(Mode mode, const Value& x) { return checked(mode, x.whole); }
// The check also turns the negative zero that comes of negating zero into a plain one.
Value negated(Mode, const Value& x) { return checked(-x.number); }

using enum Kind;
using enum Length;
using X = const Value&;

// clang-format off
constexpr Conversion conversions[] = {
  {integer, "-",       integer,   same,    [](Mode m, X x) { return checked(m, -x.whole); }},
  {integer, "+",       integer,   same,    unchanged},
  {integer, "ABS",     integer,   same,    [](Mode m, X x) { return checked(m, std::abs(x.whole)); }},
  {integer, "ABS",     bits,      same,    natural},
  {integer, "ABS",     boolean,   plain,   unchanged},
  {integer, "ABS",     character, plain,   unchanged},
  {integer, "SIGN",    integer,   any,     [](Mode, X x) { return Value{sign(x.whole)}; }},
  {integer, "SIGN",    real,      any,     [](Mode, X x) { return Value{sign(real_of(x))}; }},
  {integer, "LENG",    integer,   shorter, unchanged},
  {integer, "SHORTEN", integer,   longer,  whole_that_fits},
  {integer, "ROUND",   real,      same,    rounded},
  {integer, "ENTIER",  real,      same,    [](Mode m, X x) { return checked(m, std::floor(whole_part(x))); }},
  {bits,    "BIN",     integer,   same,    natural},
  {bits,    "NOT",     bits,      same,    [](Mode m, X x) { return Value{std::int64_t(x.whole ^ all_ones(m))}; }},
  {bits,    "LENG",    bits,      shorter, unchanged},
  {bits,    "SHORTEN", bits,      longer,  bits_that_fit},
  {boolean, "NOT",     boolean,   plain,   [](Mode, X x) { return Value{!x.whole}; }},
  {boolean, "ODD",     integer,   any,     [](Mode, X x) { return Value{x.whole & 1}; }},
  {real,    "-",       real,      same,    negated},
  {real,    "ABS",     real,      same,    [](Mode, X x) { return checked(std::abs(real_of(x))); }},
  {real,    "RE",      complex,   same,    [](Mode, X x) { return checked(x.number.real()); }},
  {real,    "IM",      complex,   same,    [](Mode, X x) { return checked(x.number.imag()); }},
  {real,    "LENG",    real,      shorter, unchanged},
  {real,    "SHORTEN", real,      longer,  shortened},
  {complex, "-",       complex,   same,    negated},
  {complex, "CONJ",    complex,   same,    [](Mode, X x) { return checked(std::conj(x.number)); }},
  {complex, "LENG",    complex,   shorter, unchanged},
  {complex, "SHORTEN", complex,   longer,  shortened},
};
// clang-format on

// Null if there is no such mode. A short COMPL is left out: its products could be rounded midway.
Mode operand_mode(Generator& g, const Conversion& conversion, Mode result) {
  const bool needs_plain_result = conversion.length == any || conversion.length == plain;
  if (needs_plain_result && result->length != 0) return nullptr;
  // An operator that lengthens needs an operand one shorter, and one that shortens an operand one
  // longer. SHORTEN to a REAL of length 0 starts from length 1.
  int length = result->length + (conversion.length == longer) - (conversion.length == shorter);
  if (conversion.length == any) length = g.dice.between(-1, 1);
  // At the ends of the range of lengths there may be no such operand, as for LENG to the shortest
  // INT.
  const bool fits =
      length >= g.modes.shortest(conversion.from) && length <= g.modes.longest(conversion.from);
  return fits ? g.modes.plain(conversion.from, length) : nullptr;
}

}  // namespace

// The sum or difference of two 64-bit values fits in 128 bits, so it can be formed first and
// judged here. The limits are symmetrical: with 32 bits, -2147483648 is refused as a result,
// though scalar_denotation may write it.
Value checked(Mode mode, __int128 whole) {
  const __int128 largest = all_ones(mode) / 2;
  require(-largest <= whole && whole <= largest, "overflow");
  return {static_cast<std::int64_t>(whole)};
}

Value checked(std::complex<long double> number) {
  // What passes is a multiple of 1/4096 below 4096 in size, thus at most 24 significant bits,
  // which even a float holds exactly. So 1.75 passes, being 7168/4096, and 0.1 does not, as it
  // would be 409.6/4096.
  constexpr long double limit = 4096;
  for (long double part : {number.real(), number.imag()})
    require(std::abs(part) < limit && std::floor(part * limit) == part * limit, "inexact");
  return {.number = number + std::complex<long double>()};  // Never a negative zero.
}

Unit scalar_denotation(Generator& g, Mode mode) {
  switch (mode->kind) {
    case boolean:
      return g.dice.one_in(2) ? constant(mode, "TRUE", {1}) : constant(mode, "FALSE", {0});
    case character: return text_denotation(g, mode);
    case bits: return bits_denotation(g, mode);
    case real: return g.dice.one_in(10) ? real_at_limit(g, mode) : real_denotation(g, mode);
    case complex: {
      // Both parts are short fractions and never limits, which the check in complex_from_parts
      // would refuse.
      const Unit re = real_denotation(g, g.modes.plain(real, mode->length));
      return complex_from_parts(mode, re, real_denotation(g, re.mode));
    }
    default:
      if (!g.dice.one_in(8)) return whole_denotation(mode, g.dice.between(-4, 12));
      const std::uint64_t large = g.dice.word() & all_ones(mode);
      if (g.dice.one_in(4)) {  // The largest, its negation, or the least.
        const auto largest = static_cast<std::int64_t>(all_ones(mode) / 2);
        // The least is one below the negated largest. It is formed from the signed value, so that
        // no step overflows.
        return whole_denotation(mode, g.dice.pick(std::vector{largest, -largest, -largest - 1}));
      }
      // A shift by at least one place brings the value down to the largest INT or below, and
      // greater shifts spread the sizes. With 32 bits, a shift by 16 leaves at most 65535.
      return whole_denotation(mode, large >> g.dice.between(1, mode->width() / 2));
  }
}

Unit int_denotation(Generator& g, int value) { return whole_denotation(g.modes.integer(), value); }

// Needs low to be no greater than high. Any INT unit is brought into the range by MOD with the
// number of values in it, and low is then added.
Unit int_between(Generator& g, int low, int high) {
  // Below depth 0 only a denotation is made, which ends the recursion through any_unit.
  if (g.depth < 0 || g.dice.one_in(2)) return int_denotation(g, g.dice.between(low, high));
  const Mode mode = g.modes.integer();
  const Unit offset =
      dyadic(mode, any_unit(g, mode), "MOD", priority_of_mod, int_denotation(g, high - low + 1),
             [](Machine&, X a, X b) { return Value{(a.whole % b.whole + b.whole) % b.whole}; });
  if (low == 0) return offset;
  return dyadic(mode, offset, "+", priority_of_plus, int_denotation(g, low),
                [](Machine&, X a, X b) { return Value{a.whole + b.whole}; });
}

// A counter near the largest or the least INT may be carried past it, where C's sum is undefined:
// such a program is not made.
Unit int_sum(const Unit& left, bool adds, const Unit& right) {
  const Mode mode = left.mode;
  return dyadic(mode, left, adds ? "+" : "-", priority_of_plus, right, [=](Machine&, X a, X b) {
    // Widened before the operation, so that C never overflows and the check sees the true result.
    return checked(mode, adds ? (__int128)a.whole + b.whole : (__int128)a.whole - b.whole);
  });
}

// The sign goes into the operator, so an offset of -3 is written as a subtraction of 3. An offset
// of 0 leaves the base as it is.
Unit int_offset(Generator& g, const Unit& base, int offset) {
  if (offset == 0) return base;
  return int_sum(base, offset > 0, int_denotation(g, offset > 0 ? offset : -offset));
}

Attempt conversion(Generator& g, Mode mode) {
  // The codes run from 33 to 126 in ASCII, which are the printing characters without the space.
  if (mode->is(character))
    return monadic(mode, "REPR", int_between(g, '!', '~'), [](Machine&, X x) { return x; });
  if (mode->is(complex) && g.dice.one_in(2)) {
    const Unit re = any_unit(g, g.modes.plain(real, mode->length));
    return complex_from_parts(mode, re, any_unit(g, re.mode));
  }
  std::vector<Conversion> fitting;
  for (const Conversion& candidate : conversions)
    if (mode->is(candidate.result)) fitting.push_back(candidate);
  if (fitting.empty()) return {};
  const Conversion chosen = g.dice.pick(fitting);
  // One candidate is drawn and not replaced. If it has no operand mode the whole attempt is empty,
  // and the caller has to make something else.
  const Mode from = operand_mode(g, chosen, mode);
  if (!from) return {};
  return monadic(mode, chosen.symbol, any_unit(g, from),
                 [=](Machine&, X x) { return chosen.apply(mode, x); });
}

Attempt widening(Generator& g, Mode mode) {
  if (!mode->is(real) && !mode->is(complex)) return {};
  // The length stays the same. A COMPL may come from a REAL or directly from an INT, but a REAL
  // only from an INT.
  const Kind from = mode->is(complex) && g.dice.one_in(2) ? real : integer;
  return coercend(any_unit(g, g.modes.plain(from, mode->length)))
      .coerced(mode, Context::strong,
               [=](Machine&, X x) { return from == real ? checked(x.number) : checked(x.whole); });
}

}  // namespace oracle
