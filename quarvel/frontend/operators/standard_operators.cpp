/*
 * Works out what a standard operator means for given operand modes, without putting any code.
 * balance_modes() settles on a dyadic or monadic operator, formal_operands() finds the modes to
 * coerce to and the one that decides, and operation() looks up the version for that mode and
 * derives the result. A missing mode or version at any of these steps means that the operator does
 * not apply; this is left to the caller to report. The tables are indexed by the operator
 * enumerations and must keep their order.
 */
#include "quarvel/frontend/operators/standard_operators.h"

#include <cstddef>
#include <iterator>

#include "quarvel/driver/records/operand_classes.h"
#include "quarvel/frontend/coercion/balance.h"
#include "quarvel/frontend/coercion/coerce.h"

namespace vantel::frontend {
namespace {

using enum OperandClass;

// How the operands of a dyadic operator are brought to the mode that decides its version.
enum class Form {
  balanced,
  int_on_left,
  int_on_right,
  name_on_left,  // The other operand is coerced to what the name refers to.
  name_on_right,
  names,
  product,  // Balanced numbers, or text and a count in either order.
};

// How the result follows from the deciding mode. A change of family keeps the length.
enum class Result {
  same,
  boolean,
  character,
  plain_int,
  name,  // The operand that is assigned to.
  to_bits,
  to_int,
  to_real,
  to_complex,
  longer,
  shorter,
  absolute,
  quotient,
  joined,  // Characters make a string.
};

// The form yields the deciding mode and the result rule is then applied to it, so the two must
// suit each other. For UPB the operand to the right of the integer decides, and the result is a
// plain integer whatever that operand is.
struct DyadicRule {
  int priority;
  Form form;
  Result result;
};

// clang-format off
constexpr DyadicRule dyadic_rules[] = {
    /* +       */ {6, Form::balanced,      Result::joined},
    /* -       */ {6, Form::balanced,      Result::same},
    /* UPB     */ {8, Form::int_on_left,   Result::plain_int},
    /* LWB     */ {8, Form::int_on_left,   Result::plain_int},
    /* ANDTH   */ {3, Form::balanced,      Result::same},
    /* OREL    */ {2, Form::balanced,      Result::same},
    /* <       */ {5, Form::balanced,      Result::boolean},
    /* >       */ {5, Form::balanced,      Result::boolean},
    /* <=      */ {5, Form::balanced,      Result::boolean},
    /* >=      */ {5, Form::balanced,      Result::boolean},
    /* =       */ {4, Form::balanced,      Result::boolean},
    /* /=      */ {4, Form::balanced,      Result::boolean},
    /* *       */ {7, Form::product,       Result::joined},
    /* /       */ {7, Form::balanced,      Result::quotient},
    /* OVER    */ {7, Form::balanced,      Result::same},
    /* MOD     */ {7, Form::balanced,      Result::same},
    /* **      */ {8, Form::int_on_right,  Result::same},
    /* I       */ {9, Form::balanced,      Result::to_complex},
    /* SHL     */ {8, Form::int_on_right,  Result::same},
    /* SHR     */ {8, Form::int_on_right,  Result::same},
    /* ELEM    */ {7, Form::int_on_left,   Result::boolean},
    /* PLUSAB  */ {1, Form::name_on_left,  Result::name},
    /* MINUSAB */ {1, Form::name_on_left,  Result::name},
    /* TIMESAB */ {1, Form::name_on_left,  Result::name},
    /* OVERAB  */ {1, Form::name_on_left,  Result::name},
    /* MODAB   */ {1, Form::name_on_left,  Result::name},
    /* DIVAB   */ {1, Form::name_on_left,  Result::name},
    /* IS      */ {0, Form::names,         Result::boolean},
    /* ISNT    */ {0, Form::names,         Result::boolean},
    /* AND     */ {3, Form::balanced,      Result::same},
    /* OR      */ {2, Form::balanced,      Result::same},
    /* PLUSTO  */ {1, Form::name_on_right, Result::name},
    /* CYCLE   */ {5, Form::int_on_left,   Result::same},
};

constexpr Result monadic_results[] = {
    /* +       */ Result::same,
    /* -       */ Result::same,
    /* UPB     */ Result::plain_int,
    /* LWB     */ Result::plain_int,
    /* NOT     */ Result::same,
    /* ABS     */ Result::absolute,
    /* BIN     */ Result::to_bits,
    /* REPR    */ Result::character,
    /* LENG    */ Result::longer,
    /* SHORTEN */ Result::shorter,
    /* ODD     */ Result::boolean,
    /* SIGN    */ Result::plain_int,
    /* ROUND   */ Result::to_int,
    /* ENTIER  */ Result::to_int,
    /* RE      */ Result::to_real,
    /* IM      */ Result::to_real,
    /* ARG     */ Result::to_real,
    /* CONJ    */ Result::same,
};
// clang-format on

static_assert(std::size(dyadic_rules) == static_cast<std::size_t>(DyadicOp::cycle) + 1);
// These checks compare only the number of entries with the last enumerator. A missing row is
// caught, but two rows in the wrong order are not.
static_assert(std::size(monadic_results) == static_cast<std::size_t>(MonadicOp::conj) + 1);

// UP is a shift of BITS and a power of anything else.
std::optional<DyadicOp> dyadic_op(StandardOperator op, Mode left) {
  if (op == StandardOperator::up)
    return family_of(left) == Family::bits ? DyadicOp::shl : DyadicOp::power;
  if (op >= StandardOperator::negation) return std::nullopt;
  // Up to CYCLE both enumerations run in the same order, so the number carries over unchanged.
  return static_cast<DyadicOp>(op);
}

std::optional<MonadicOp> monadic_op(StandardOperator op) {
  // The four that are also dyadic keep their numbers, and the rest are counted from negation in
  // both enumerations: ABS, one past negation here, becomes the MonadicOp one past its own
  // negation.
  if (op <= StandardOperator::lwb) return static_cast<MonadicOp>(op);
  if (op < StandardOperator::negation) return std::nullopt;
  return static_cast<MonadicOp>(static_cast<int>(op) -
                                static_cast<int>(StandardOperator::negation) +
                                static_cast<int>(MonadicOp::negation));
}

OperandClasses classes_of(const ModeBuilder& modes, Mode mode) {
  // The particular modes are tested first, because the general tests below would lose their extra
  // class. int_mode is both plain_int and integer, while an integer of another length is only
  // integer. A mode that passes no test gives the empty set.
  if (mode == bool_mode) return boolean;
  if (mode == char_mode) return character;
  if (mode == int_mode) return plain_int | integer;
  if (mode == vc_mode) return char_vector | vector;
  if (mode == rc_mode) return char_row | row;
  if (modes.as<VectorMode>(mode)) return vector;
  if (modes.as<RowMode>(mode)) return row;
  if (modes.as<StraightMode>(mode)) return straight;
  const std::optional<Family> family = family_of(mode);
  if (family == Family::bits) return bits;
  if (family == Family::integer) return integer;
  if (family == Family::real) return real;
  return family == Family::complex ? complex : OperandClasses{};
}

// No mode if the result would be of a length that does not exist.
Mode result_mode(Result rule, Mode mode, Mode name) {
  const std::optional<Family> family = family_of(mode);
  const int length = length_of(mode);
  switch (rule) {
    case Result::same: return mode;
    case Result::boolean: return bool_mode;
    case Result::character: return char_mode;
    case Result::plain_int: return int_mode;
    case Result::name: return name;
    case Result::to_bits: return mode_of(Family::bits, length);
    case Result::to_int: return mode_of(Family::integer, length);
    case Result::to_real: return mode_of(Family::real, length);
    case Result::to_complex: return mode_of(Family::complex, length);
    // The family is dereferenced, so this rule needs a mode that has one. At max_length nothing
    // longer exists, and the no_mode makes operation() give nothing.
    case Result::longer: return length < max_length ? mode_of(*family, length + 1) : no_mode;
    case Result::shorter: return length > min_length ? mode_of(*family, length - 1) : no_mode;
    case Result::absolute:
      // Bits, and modes outside the families, give an integer. A complex mode gives the real mode
      // of its length, and the other numbers keep their own.
      if (!family || family == Family::bits) return mode_of(Family::integer, length);
      return family == Family::complex ? mode_of(Family::real, length) : mode;
    // Dividing two integers gives a real of the same length, while any other mode is kept.
    case Result::quotient: return family == Family::integer ? mode_of(Family::real, length) : mode;
    case Result::joined: return mode == char_mode ? vc_mode : mode;
  }
  return no_mode;
}

// An ISTRUCT, such as a string denotation, counts as a VECTOR.
Mode operand_value(ModeBuilder& modes, Mode operand) {
  const Mode value = modes.strip_procs(operand);
  const auto* istruct = modes.as<IstructMode>(value);
  return istruct ? modes.find_vector_mode(istruct->element) : value;
}

// The formal operands. Without a deciding mode the operator does not apply.
struct Operands {
  Mode left;
  Mode right;
  // Chooses the version, and can differ from both of the others: for TIMESAB on text the left is a
  // name, the right an integer, and this is the mode of the text.
  Mode deciding;
};

Operands alike(Mode mode) { return {mode, mode, mode}; }

Operands assigning(Compilation& c, DyadicOp op, Mode destination, Mode source) {
  // TIMESAB on text repeats it, so the source must be int_mode itself. In the other cases a source
  // will do if it can be strongly coerced to the destination.
  const bool repeats =
      op == DyadicOp::timesab && classes_of(c.modes, destination).has(text_classes);
  if (repeats ? source != int_mode : !can_coerce(c, source, destination, Strength::strong))
    return {};
  // The formal name refers to the flexed destination, since assigning to a text can change its
  // length. The version is still chosen by the destination as it was given.
  return {c.modes.flex_mode(destination).ref(), repeats ? int_mode : destination, destination};
}

// Takes the operands as they came, since it is the names themselves that are compared. Procedures
// are stripped from the common mode, and if what is left is no reference the relation does not
// apply.
Operands identity_relation(Compilation& c, Mode left, Mode right) {
  Mode mode = balance_pair(c, left, right);
  while (const auto* proc = c.modes.as<ProcMode>(mode)) mode = proc->result;
  return alike(mode.is_ref() ? mode : no_mode);
}

Operands product(Compilation& c, Mode left, Mode right) {
  // Where a common mode exists it must be a number. Two characters are refused here and never
  // reach the test for a repetition.
  if (const Mode common = balance_pair(c, left, right))
    return alike(classes_of(c.modes, common).has(number_classes) ? common : no_mode);
  if (left != int_mode && right != int_mode) return {};
  // One side is the count and the other decides. With 3 * "ab" the text keeps its mode in the
  // result; with 3 and a single character the deciding mode is char_mode, which Result::joined
  // turns into vc_mode.
  const Mode repeated = left == int_mode ? right : left;
  return {left, right,
          classes_of(c.modes, repeated).has(character | text_classes) ? repeated : no_mode};
}

Operands formal_operands(Compilation& c, DyadicOp op, Mode left_operand, Mode right_operand) {
  const Mode left = operand_value(c.modes, left_operand);
  const Mode right = operand_value(c.modes, right_operand);
  switch (dyadic_rules[static_cast<int>(op)].form) {
    case Form::balanced: return alike(balance_pair(c, left, right));
    // Only int_mode itself passes as the integer; one of another length leaves no deciding mode.
    // In 2 UPB a, the mode of a decides.
    case Form::int_on_left: return {left, right, left == int_mode ? right : no_mode};
    case Form::int_on_right: return {left, right, right == int_mode ? left : no_mode};
    case Form::name_on_left: return assigning(c, op, left, right);
    case Form::name_on_right: {
      // Worked out as the mirrored assignment, after which the operands go back to their order in
      // the source.
      const Operands exchanged = assigning(c, op, right, left);
      return {exchanged.right, exchanged.left, exchanged.deciding};
    }
    case Form::names: return identity_relation(c, left_operand, right_operand);
    case Form::product: return product(c, left, right);
  }
  return {};
}

template <StandardOp Op>
std::optional<StandardOperation> operation(Compilation& c, Op op, Result rule,
                                           const Operands& operands) {
  if (!operands.deciding) return std::nullopt;
  const int version = version_of(op, classes_of(c.modes, operands.deciding));
  if (version == 0) return std::nullopt;
  // Matters only to Result::name. PLUSAB has its reference on the left, while the left operand of
  // PLUSTO is a value, so the right one is taken.
  const Mode name = operands.left.is_ref() ? operands.left : operands.right;
  const Mode result = result_mode(rule, operands.deciding, name);
  if (!result) return std::nullopt;
  return StandardOperation{operands.left, operands.right, result, OperatorNumber(op, version)};
}

}  // namespace

int standard_priority(StandardOperator op) {
  // UP cannot be resolved without a left mode and counts as a power here. That does no harm, as
  // SHL has the same priority, 8.
  const std::optional<DyadicOp> dyadic = dyadic_op(op, no_mode);
  return dyadic ? dyadic_rules[static_cast<int>(*dyadic)].priority : min_priority;
}

std::optional<StandardOperation> balance_modes(Compilation& c, StandardOperator op, Mode left,
                                               Mode right) {
  if (left) {
    // Stripped here only to tell what UP means. formal_operands() gets the modes whole, because an
    // identity relation needs them so.
    const std::optional<DyadicOp> dyadic = dyadic_op(op, c.modes.strip_procs(left));
    if (!dyadic) return std::nullopt;
    return operation(c, *dyadic, dyadic_rules[static_cast<int>(*dyadic)].result,
                     formal_operands(c, *dyadic, left, right));
  }
  const std::optional<MonadicOp> monadic = monadic_op(op);
  if (!monadic) return std::nullopt;
  const Mode operand = operand_value(c.modes, right);
  return operation(c, *monadic, monadic_results[static_cast<int>(*monadic)],
                   {no_mode, operand, operand});
}

}  // namespace vantel::frontend
