/*
 * Compiles one formula: picks a version of the operator, brings the operands to its modes and puts
 * the operation, giving back the mode of the result. A Formula serves one call of apply(), in
 * which identify() tries declared, standard and library versions in turn, and put_operands() must
 * run before put_operation(). A standard operation is carried as an OperatorVersion with a negated
 * number, so both kinds share one path. If no version is found the result is fault_mode, which
 * keeps an enclosing formula from reporting again.
 */
#include "quarvel/frontend/operators/formula.h"

#include <algorithm>

#include "quarvel/driver/records/operand_classes.h"
#include "quarvel/frontend/coercion/balance.h"
#include "quarvel/frontend/coercion/coerce.h"
#include "quarvel/frontend/coercion/finalise.h"
#include "quarvel/frontend/interface/used_modules.h"

namespace vantel::frontend {
namespace {

// How well an operand fits a formal mode: the weakest coercion that it needs. It must fit firmly.
enum class Fit { none, strong, firm, as_vector, unwrapped };

Fit strongest_coercion(Compilation& c, const UnitValue& operand, Mode formal) {
  if (operand.is_display()) return Fit::strong;
  // One alternative that cannot be coerced rules out the whole. Otherwise the best fit counts,
  // since balancing lets the others be strong once one is firm: strong and firm together give
  // firm.
  if (operand.is_composite()) {
    Fit best = Fit::none;
    for (const UnitValue& alternative : operand.alternatives()) {
      const Fit fit = strongest_coercion(c, alternative, formal);
      if (fit == Fit::none) return fit;
      best = std::max(best, fit);
    }
    return best;
  }
  const auto fits = [&](Strength strength) {
    return can_coerce(c, operand.mode, formal, strength);
  };
  // Tried from the strongest coercion to the weakest, so the first refusal settles the fit. An
  // operand that passes strong but not firm is Fit::strong, which best_version() turns down.
  if (!fits(Strength::strong)) return Fit::none;
  if (!fits(Strength::firm)) return Fit::strong;
  if (!fits(Strength::to_vector)) return Fit::firm;
  return fits(Strength::unwrapping) ? Fit::unwrapped : Fit::as_vector;
}

std::optional<Warning> warning_for(OperatorNumber number) {
  if (number.dyadic() == DyadicOp::andth) return Warning::andth;
  if (number.dyadic() == DyadicOp::orel) return Warning::orel;
  if (number.dyadic() >= DyadicOp::plusab && number.dyadic() <= DyadicOp::divab)
    return Warning::assigning_operator;
  return std::nullopt;
}

// The search for a version gives nothing when it finds none, and this when it finds an error that
// needs no further report.
constexpr OperatorVersion faulty_version{.result = fault_mode};

class Formula {
 public:
  // A monadic formula has no left operand.
  Formula(Compilation& c, const OperatorSymbol& op, UnitValue* left, UnitValue& right)
      : c_(c), op_(op), left_(left), right_(right), from_library_(op.from_library) {}

  Mode apply() {
    const std::optional<OperatorVersion> version = identify();
    if (!version) report_undeclared();
    if (!version || version->right == fault_mode) {
      // The right operand still stands one stream up, so the stream is lowered here as
      // put_operands() does on success. Without this, later code would go to the wrong stream.
      if (left_) c_.out.lower();
      return fault_mode;
    }
    put_operands(*version);
    c_.note_call(version->result);
    put_operation(*version);
    return version->result;
  }

 private:
  static Mode mode_shown(const UnitValue& operand) {
    return operand.is_composite() ? unknown_mode : operand.mode;
  }

  bool has_operand(Mode mode) const {
    return mode_shown(right_) == mode || (left_ && mode_shown(*left_) == mode);
  }

  std::optional<OperatorVersion> identify() {
    if (has_operand(fault_mode)) return faulty_version;
    if (has_operand(skip_mode)) return std::nullopt;
    if (auto declared = best_version(op_.versions)) return declared;
    if (auto standard = standard_version()) return standard;
    // Set for put_operation(), which at DECS level accepts only library operators among those that
    // are called as routines.
    from_library_ = true;
    return best_version(library_versions());
  }

  // Of the innermost range that has a version that fits.
  std::optional<OperatorVersion> best_version(const OperatorVersion* version) {
    const OperatorVersion* best = nullptr;
    // Starting at strong demands at least a firm fit. Once a version fits, only others of its
    // level are compared, so the list must run from the inner ranges outwards. Equal fits at one
    // level are ambiguous, except at level 0, where the earlier one stands.
    Fit best_fit = Fit::strong;
    for (; version && (!best || version->level == best->level); version = version->next) {
      const Fit fit = fit_of(*version);
      if (fit > best_fit) {
        best = version;
        best_fit = fit;
      } else if (best && fit == best_fit && version->level > 0) {
        c_.reporter.report(Message::ambiguous_operator, op_.name);
        return faulty_version;
      }
    }
    if (!best) return std::nullopt;
    c_.scopes.propagate_max(best->level, best->lifetime);
    return *best;
  }

  Fit fit_of(const OperatorVersion& version) {
    // A monadic version has no left mode, so a symbol declared both ways never has its versions
    // mixed up.
    if ((version.left != no_mode) != (left_ != nullptr)) return Fit::none;
    const Fit right = strongest_coercion(c_, right_, version.right);
    if (!left_ || right < Fit::firm) return right;
    // The worse operand counts: unwrapped on the right and firm on the left give firm.
    return std::min(right, strongest_coercion(c_, *left_, version.left));
  }

  std::optional<OperatorVersion> standard_version() {
    if (!op_.standard) return std::nullopt;
    const Mode left = left_ ? balanced_mode(c_, *left_) : no_mode;
    const Mode right = balanced_mode(c_, right_);
    if (left == fault_mode || right == fault_mode) return faulty_version;
    const std::optional<StandardOperation> found = balance_modes(c_, *op_.standard, left, right);
    if (!found) return std::nullopt;
    // The negated number marks an operation that needs no routine. It is negated back before it is
    // put.
    return OperatorVersion{.left = found->left,
                           .right = found->right,
                           .result = found->result,
                           .declaration_number = -found->number.number()};
  }

  const OperatorVersion* library_versions() {
    const NameTable<BoldWord>& library = c_.scopes.global.bold_words;
    // The modules are searched only if the table lacks the name, and the table is then read again
    // because the search may have added it. A name that is no operator gives null, for which
    // best_version() finds nothing.
    if (!library.find(op_.name))
      search_used_modules(c_, op_.name,
                          op_.is_word ? SoughtName::bold_word : SoughtName::compound_operator);
    const BoldWord* word = library.find(op_.name);
    return word && word->as_operator() ? word->as_operator()->versions : nullptr;
  }

  void report_undeclared() {
    if (left_)
      c_.reporter.report(Message::dyadic_not_declared, op_.name, mode_shown(*left_),
                         mode_shown(right_));
    else
      c_.reporter.report(Message::monadic_not_declared, op_.name, mode_shown(right_));
  }

  void put_operands(const OperatorVersion& version) {
    // The right operand comes first because its stream is the current one. Its segment is then
    // ended, the left is coerced one stream lower, and the splice joins the two.
    coerce_collateral(c_, right_, version.right);
    if (!left_) return;
    c_.out.end_segment();
    c_.out.lower();
    coerce_collateral(c_, *left_, version.left);
    if (is_biop(version.declaration_number))
      announce(version, OperatorNumber(-version.declaration_number));
    c_.out.splice_segment();
  }

  // ANDTH and OREL become clauses, in which the code generator cannot check the modes of a BIOP.
  void announce(const OperatorVersion& version, OperatorNumber number) {
    const std::optional<Warning> warning = warning_for(number);
    if (!warning) return;
    const bool on_truth_values =
        class_of(number.dyadic(), number.version()) == OperandClass::boolean &&
        version.left == bool_mode && version.right == bool_mode && version.result == bool_mode;
    if (*warning != Warning::assigning_operator && !on_truth_values)
      c_.reporter.report_text(
          filled_text(Message::biop_operand_not_supported, {std::to_string(number.number())}));
    // Put after the left operand is coerced and before the right one is spliced in; the order of
    // the calls in put_operands() matters for this.
    c_.out.warn(*warning);
  }

  void put_operation(const OperatorVersion& version) {
    if (is_biop(version.declaration_number)) {
      c_.out.apply(left_ ? TreeOp::dyadic : TreeOp::monadic, version.result,
                   -version.declaration_number);
      return;
    }
    if (c_.at_decs_level && !from_library_)
      c_.reporter.report(Message::decs_library_operators_only);
    const Mode routine = c_.modes.operator_mode(version.left, version.right, version.result);
    c_.out.apply(TreeOp::pack_arguments, routine, left_ ? 2 : 1);
    c_.out.load(version.declaration_number);
    c_.out.call(version.result, CallKind::declared_operator);
  }

  Compilation& c_;
  const OperatorSymbol& op_;
  UnitValue* left_;
  UnitValue& right_;
  bool from_library_;
};

}  // namespace

Mode apply_monadic(Compilation& c, const OperatorSymbol& op, UnitValue operand) {
  return Formula(c, op, nullptr, operand).apply();
}

Mode apply_dyadic(Compilation& c, const OperatorSymbol& op, UnitValue left, UnitValue right) {
  return Formula(c, op, &left, right).apply();
}

}  // namespace vantel::frontend
