// The standard operators. They are declared nowhere: a table says for each how its operands are
// brought to one mode and how the result follows, and the driver's records which classes of mode
// it admits.
#pragma once

#include <optional>

#include "quarvel/frontend/state/compilation.h"

namespace vantel::frontend {

// The first four are monadic as well as dyadic, and those from `negation` on are only monadic.
// clang-format off
enum class StandardOperator {
  plus, minus, upb, lwb, andth, orel, lt, gt, le, ge, eq, ne, times, divide, over, mod, power, i,
  shl, shr, elem, plusab, minusab, timesab, overab, modab, divab, is, isnt, conjunction,
  disjunction, plusto, cycle, up,
  negation, abs, bin, repr, leng, shorten, odd, sign, round, entier, re, im, arg, conj,
};
// clang-format on

// IS and ISNT bind less tightly than any operator that can be declared.
inline constexpr int identity_priority = 0;

// A monadic operator has the lowest that can be declared.
int standard_priority(StandardOperator op);

struct StandardOperation {
  Mode left;  // The modes to which the operands are to be coerced.
  Mode right;
  Mode result;
  OperatorNumber number;
};

// The operation that `op` stands for between such operands. A monadic formula has no left mode.
std::optional<StandardOperation> balance_modes(Compilation& c, StandardOperator op, Mode left,
                                               Mode right);

}  // namespace vantel::frontend
