/*
 * Fills the lexer's table of 256 characters: first the marks, then blanks, digits and letters, and
 * last the changes that the options ask for. The options must come last, because they replace
 * entries set earlier. A character that is not set stays illegal.
 */
#include "vantel/driver/char_table.h"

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

// clang-format off
constexpr Mark marks[] = {
  {'!', {symbol, 45}},   {'|', {symbol, 45}},   {'(', {symbol, 50}},   {')', {symbol, 54}},
  {'#', {symbol, 62}},   {'{', {symbol, 67}},   {'}', {symbol, 68}},   {';', {symbol, 111}},
  {',', {symbol, 128}},  {'.', {symbol, 130}},  {'@', {symbol, 154}},  {'[', {symbol, 159}},
  {'$', {symbol, 160}},  {']', {symbol, 161}},  {'\\', {symbol, 175}}, {'^', {symbol, 233}},

  {'+', {operator_start, 200}}, {'-', {operator_start, 201}}, {'%', {operator_start, 214}},
  {'?', {operator_start, 217}}, {'&', {operator_start, 229}},

  {':', {operator_part, 84}},  {'<', {operator_part, 206}}, {'>', {operator_part, 207}},
  {'=', {operator_part, 210}}, {'*', {operator_part, 212}}, {'/', {operator_part, 213}},

  {'"', {string_quote}}, {'_', {letter, underscore_value}},
};
// clang-format on

}  // namespace

CharTable::CharTable(CharOptions options) {
  for (const Mark& mark : marks) set(mark.c, mark.entry);
  for (char c : {'\0', '\t', '\n', '\v', '\f', ' '}) set(c, {blank, blank_value});
  for (char c = '0'; c <= '9'; ++c) set(c, {digit, c - '0'});

  const bool capitals_are_bold = !options.dot && !options.quote;
  // Both letters advance together, which relies on a character set where each alphabet is
  // contiguous, as in ASCII.
  for (char c = 'a', capital = 'A'; c <= 'z'; ++c, ++capital) {
    set(c, {letter, first_letter_value + c - 'a'});
    // The complement is negative, so it cannot be taken for a digit's value: for 'A' it is ~97, or
    // -98, and complementing again gives 97, the letter 'a'. Under either stropping option
    // capitals stay illegal.
    if (capitals_are_bold) set(capital, {bold_letter, ~c});
  }

  // The old value is read before the entry is replaced, so the point changes its class but still
  // carries symbol code 130.
  if (options.dot) set('.', {point_strop, (*this)['.'].value});
  if (options.quote) set('\'', {quote_strop});
  if (options.tilde) set('~', {letter, underscore_value});
}

}  // namespace vantel
