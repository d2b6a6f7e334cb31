// Phrases that the translator must refuse, with what it must say of them: denotations too large
// for their modes, a declarer that is wrong, values that cannot become what they are assigned to,
// and a semicolon too many. And phrases that it must warn of: a choice clause whose value may be
// missing.

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/programs/generator.h"

namespace oracle {
namespace {

using Whole = unsigned __int128;

std::string in_radix(Whole value, int radix) {
  std::string digits;
  for (; value != 0 || digits.empty(); value /= radix)
    digits.insert(digits.begin(), "0123456789abcdef"[value % radix]);
  return digits;
}

// Past the largest value by a little or by much.
std::string past(Generator& g, Whole limit, int radix) {
  std::string digits = in_radix(limit + 1 + (g.dice.one_in(2) ? 0 : g.dice.word() % limit), radix);
  if (g.dice.one_in(3)) digits += in_radix(g.dice.word() % 1000, radix);
  return digits;
}

// One more than the largest is the least behind a monadic minus.
Refusal whole_too_big(Generator& g, Mode mode) {
  const Whole largest = (Whole{1} << (mode->width() - 1)) - 1;
  const bool is_negative = g.dice.one_in(3);
  return {(is_negative ? "-" : "") + length_words(mode) + past(g, largest + is_negative, 10),
          "ERROR (302) Int denotation too big"};
}

// Leading zeros count for nothing.
Refusal bits_too_big(Generator& g, Mode mode) {
  const int radix = 2 << g.dice.between(0, 3);
  const Whole all_ones = (Whole{1} << mode->width()) - 1;
  const std::string zeros(g.dice.one_in(4) ? g.dice.between(1, 3) : 0, '0');
  return {length_words(mode) + std::to_string(radix) + "r" + zeros + past(g, all_ones, radix),
          "ERROR (301) Bits denotation too big"};
}

// The largest, with as many digits as the type has or fewer, raised in its last digit until C can
// no longer read it. None of the largest begins with a 9.
std::string just_past(Generator& g, int precision, long double largest,
                      long double (*read)(const char*)) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*Le", g.dice.between(1, precision), largest);
  std::string digits = text;
  const std::size_t last = digits.find('e') - 1;
  while (std::isfinite(read(digits.c_str()))) {
    std::size_t place = last;
    for (; digits[place] == '9' || digits[place] == '.'; --place)
      if (digits[place] == '9') digits[place] = '0';
    ++digits[place];
  }
  return digits;
}

Refusal real_too_big(Generator& g, Mode mode) {
  const int least_exponent = mode->length < 0 ? 39 : mode->length == 0 ? 309 : 4933;
  const std::string exponent = std::to_string(least_exponent + g.dice.between(0, 60));
  const std::string beyond = std::to_string(g.dice.between(1, 9)) + "." +
                             std::to_string(g.dice.between(0, 99)) + "e" + exponent;
  std::string past;
  if (mode->length < 0)
    past = just_past(g, FLT_DIG + 2, FLT_MAX,
                     [](const char* t) -> long double { return std::strtof(t, nullptr); });
  else if (mode->length == 0)
    past = just_past(g, DBL_DIG + 1, DBL_MAX,
                     [](const char* t) -> long double { return std::strtod(t, nullptr); });
  else
    past = just_past(g, LDBL_DIG + 1, LDBL_MAX,
                     [](const char* t) { return std::strtold(t, nullptr); });
  return {length_words(mode) + (g.dice.one_in(2) ? past : beyond),
          "ERROR (303) Real denotation too big"};
}

}  // namespace

Refusal denotation_too_big(Generator& g) {
  const Kind kind = g.dice.pick(std::vector{Kind::integer, Kind::bits, Kind::real});
  const Mode mode =
      g.modes.plain(kind, g.dice.between(g.modes.shortest(kind), g.modes.longest(kind)));
  const Refusal denotation = kind == Kind::integer ? whole_too_big(g, mode)
                             : kind == Kind::bits  ? bits_too_big(g, mode)
                                                   : real_too_big(g, mode);
  const std::string name = g.new_symbol(Role::identifier, mode).name;
  return {formal(mode) + " " + name + " := " + denotation.phrase, denotation.messages};
}

// A field of a structure has a formal declarer, which has no bounds.
Refusal declarer_error(Generator& g) {
  const std::vector<std::string> plain{"INT", "REAL", "BOOL", "CHAR"};
  const std::string bounds =
      g.dice.one_in(3) ? "[2, 3]" : "[" + std::to_string(g.dice.between(1, 4)) + "]";
  const Symbol procedure = g.new_symbol(Role::identifier, g.modes.none());
  const Symbol parameter = g.new_symbol(Role::identifier, g.modes.none());
  const Symbol field = g.new_symbol(Role::identifier, g.modes.none());
  return {"PROC " + procedure.name + " = (" + g.dice.pick(plain) + " " + parameter.name +
              ") STRUCT (" + bounds + " " + g.dice.pick(plain) + " " + field.name + "): SKIP",
          "ERROR (134) unexpected symbol in mode\n"
          "ERROR (180) declaration must be followed by semicolon"};
}

// Each value ends a line, so that the symbol after it, which is read before the value is checked,
// stands on the next one. The branches of a conditional clause are checked only at its end.
Refusal value_of_another_mode(Generator& g) {
  struct Plain {
    std::string mode;
    std::string value;
  };
  const std::vector<Plain> plain{
      {"INT", "1"}, {"REAL", "1.5"}, {"BOOL", "TRUE"}, {"CHAR", "\"a\""}};
  const Plain target = g.dice.pick(plain);
  Plain source;
  do source = g.dice.pick(plain);
  while (source.mode == target.mode || (source.mode == "INT" && target.mode == "REAL"));

  const std::string name = g.new_symbol(Role::identifier, g.modes.none()).name;
  const std::string message = "ERROR (110) " + source.mode + " cannot be coerced to " + target.mode;
  const std::string head = target.mode + " " + name + " := ";
  switch (g.dice.between(0, 2)) {
    case 0: return {head + source.value + "\n  ", message};
    case 1: return {head + "(SKIP; " + source.value + "\n  )", message};
    default:
      return {head + "IF TRUE THEN " + source.value + "\n  ELSE " + source.value + "\n  FI",
              message + "\n" + message,
              {0, 1}};
  }
}

// A semicolon before the end of a clause is known to be one too many only at the symbol after it,
// which stands on a later line, perhaps after an empty one. Each declares a name of its own, so
// that no two are alike.
Refusal superfluous_semicolon(Generator& g) {
  const std::string declaration =
      "INT " + g.new_symbol(Role::identifier, g.modes.none()).name + " = 1;";
  const std::string gap = g.dice.one_in(2) ? "\n\n  " : "\n  ";
  return {g.dice.one_in(2) ? "BEGIN " + declaration + gap + "END" : "(" + declaration + gap + ")",
          "ERROR (166) semicolon not needed here"};
}

// A choice clause that has a value and no ELSE part, at the end of a line, whose value is wanted
// only at a symbol on a later one. Its enquiry holds, so that it runs, and it changes nothing.
Refusal implied_else(Generator& g) {
  const std::string name = g.new_symbol(Role::identifier, g.modes.none()).name;
  const std::string choice = g.dice.one_in(2) ? "IF TRUE THEN 1 FI" : "(TRUE | 1)";
  const std::string gap = g.dice.one_in(2) ? "\n\n  " : "\n  ";
  const std::string warning =
      "WARNING (316) Selecting implied ELSE SKIP will result in an error at runtime";
  switch (g.dice.between(0, 2)) {
    case 0: return {"INT " + name + " = " + choice + gap, warning};
    case 1: return {"PROC " + name + " = INT: BEGIN SKIP; " + choice + gap + "END" + gap, warning};
    default: return {"INT " + name + " = (SKIP; " + choice + gap + ")", warning};
  }
}

}  // namespace oracle
