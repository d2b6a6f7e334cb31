#include "quarvel/frontend/coercion/balance.h"

#include <algorithm>
#include <vector>

#include "quarvel/frontend/coercion/coerce.h"

namespace vantel::frontend {
namespace {

// Unwraps `firm` until `strong` can be coerced to it.
Mode balance_towards(Compilation& c, Mode strong, Mode firm) {
  if (firm == fault_mode) return fault_mode;
  if (strong == collateral_mode) return c.modes.strip_procs(firm);
  while (firm && !can_coerce(c, strong, firm, Strength::strong)) firm = c.modes.unwrap_once(firm);
  return firm;
}

struct Balance {
  std::vector<Mode> modes;  // Those of the innermost alternatives, each once.
  bool has_misfit = false;  // An alternative did not balance with those before it.
};

Mode balance_in_turn(Compilation& c, const UnitValue& value, Balance& balance) {
  if (value.is_display()) return collateral_mode;
  if (!value.is_composite()) {
    if (std::ranges::count(balance.modes, value.mode) == 0) balance.modes.push_back(value.mode);
    return value.mode;
  }
  Mode mode = balance_in_turn(c, value.alternatives().front(), balance);
  for (const UnitValue& alternative : value.alternatives().subspan(1)) {
    const Mode common = balance_pair(c, balance_in_turn(c, alternative, balance), mode);
    if (common) mode = common;
    balance.has_misfit |= !common;
  }
  return mode;
}

// Balancing in turn can go astray: INT and REF COMPL give COMPL, which does not fit the
// UNION (INT, REF COMPL) that follows. Each alternative is then tried as the firm one.
Mode mode_for_all(Compilation& c, const std::vector<Mode>& modes) {
  for (Mode firm : modes) {
    const auto fits = [&](Mode other) { return can_coerce(c, other, firm, Strength::strong); };
    while (firm && !std::ranges::all_of(modes, fits)) firm = c.modes.unwrap_once(firm);
    if (firm && firm != void_mode) return firm;
  }
  return no_mode;
}

}  // namespace

// Anything can be voided, so VOID is the last resort: a PROC VOID may be a member of the other.
Mode balance_pair(Compilation& c, Mode a, Mode b) {
  const Mode mode = balance_towards(c, a, b);
  if (mode && mode != void_mode) return mode;
  const Mode other = balance_towards(c, b, a);
  return other ? other : mode;
}

// VOID, too, may be a clause's going astray: the alternatives of a clause among them balance to it
// on their own, as REF INT and PROC VOID do, where the UNION (INT, PROC VOID) beside them fits all.
Mode balanced_mode(Compilation& c, const UnitValue& value) {
  Balance balance;
  const Mode mode = balance_in_turn(c, value, balance);
  if (!balance.has_misfit && mode != void_mode) return mode;
  const Mode common = mode_for_all(c, balance.modes);
  return common ? common : mode;
}

}  // namespace vantel::frontend
