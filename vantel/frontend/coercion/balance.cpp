#include "vantel/frontend/coercion/balance.h"

#include "vantel/frontend/coercion/coerce.h"

namespace vantel::frontend {
namespace {

// Unwraps `firm` until `strong` can be coerced to it.
Mode balance_towards(Compilation& c, Mode strong, Mode firm) {
  if (firm == fault_mode) return fault_mode;
  if (strong == collateral_mode) return c.modes.strip_procs(firm);
  while (firm && !can_coerce(c, strong, firm, Strength::strong)) firm = c.modes.unwrap_once(firm);
  return firm;
}

}  // namespace

// Anything can be voided, so VOID is the last resort: a PROC VOID may be a member of the other.
Mode balance_pair(Compilation& c, Mode a, Mode b) {
  const Mode mode = balance_towards(c, a, b);
  if (mode && mode != void_mode) return mode;
  const Mode other = balance_towards(c, b, a);
  return other ? other : mode;
}

Mode balanced_mode(Compilation& c, const VALUENODE& value) {
  if (!value.is_composite()) return value.mode;
  if (value.is_display()) return collateral_mode;
  Mode mode = balanced_mode(c, value.alternatives().front());
  for (const VALUENODE& alternative : value.alternatives().subspan(1))
    if (const Mode common = balance_pair(c, balanced_mode(c, alternative), mode)) mode = common;
  return mode;
}

}  // namespace vantel::frontend
