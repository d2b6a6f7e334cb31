/*
 * Fills a table of 256 entries that gives a character's class and value in a single lookup. The
 * constructor starts from illegal entries, sets the marks, blanks, digits and letters, and applies
 * the options last, since these replace or build on entries made before.
 */
#include "quarvel/driver/char_table.h"

namespace vantel {
namespace {

using enum CharClass;

constexpr int first_letter_value = 10;
constexpr int underscore_value = 36;
constexpr int blank_value = 37;

struct Mark {
  char c;
  CharEntry entry;
};

// A symbol by itself, the start of an operator symbol, or a character that may also continue one.
constexpr CharEntry alone(CharCode code) { return {symbol, static_cast<int>(code)}; }
constexpr CharEntry starting(CharCode code) { return {operator_start, static_cast<int>(code)}; }
constexpr CharEntry within(CharCode code) { return {operator_part, static_cast<int>(code)}; }

using enum CharCode;

// clang-format off
constexpr Mark marks[] = {
  {'!', alone(bar)},         {'|', alone(bar)},        {'(', alone(open_round)},
  {')', alone(close_round)}, {'#', alone(hash)},       {'{', alone(open_brace)},
  {'}', alone(close_brace)}, {';', alone(semicolon)},  {',', alone(comma)},
  {'.', alone(point)},       {'@', alone(at)},         {'[', alone(sub)},
  {'$', alone(dollar)},      {']', alone(bus)},        {'\\', alone(exponent)},
  {'^', alone(up)},

  {'+', starting(plus)},     {'-', starting(minus)},   {'%', starting(over)},
  {'?', starting(i)},        {'&', starting(conjunction)},

  {':', within(colon)},      {'<', within(less)},      {'>', within(greater)},
  {'=', within(equal)},      {'*', within(times)},     {'/', within(divide)},

  {'"', {string_quote}},     {'_', {letter, underscore_value}},
};
// clang-format on

}  // namespace

CharTable::CharTable(CharOptions options) {
  for (const Mark& mark : marks) set(mark.c, mark.entry);
  for (char c : {'\0', '\t', '\n', '\v', '\f', ' '}) set(c, {blank, blank_value});
  for (char c = '0'; c <= '9'; ++c) set(c, {digit, c - '0'});

  // With either stropping option, capitals keep the illegal entry that they start with.
  const bool capitals_are_bold = !options.dot && !options.quote;
  for (char c = 'a', capital = 'A'; c <= 'z'; ++c, ++capital) {
    set(c, {letter, first_letter_value + c - 'a'});
    // "A" gets the complement of "a", -98 in ASCII, which as a negative number cannot clash with a
    // digit's value or a symbol's code.
    if (capitals_are_bold) set(capital, {bold_letter, ~c});
  }

  // The class changes but the value stays the code of point, 130, so this must follow the marks.
  if (options.dot) set('.', {point_strop, (*this)['.'].value});
  if (options.quote) set('\'', {quote_strop});
  // Shares the value of "_", 36. Without the option "~" stays illegal.
  if (options.tilde) set('~', {letter, underscore_value});
}

}  // namespace vantel
