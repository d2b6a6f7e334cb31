/*
 * Judges from value trees whether a loop's test is plain, and which assignments make it false.
 * note_test_value sees the values of the test as they are translated and gathers flags in the
 * LoopTest, and falsifies later compares a statement of the body with that list. A form that is
 * not recognised counts as not plain, or as no match, so the loop merely goes without the early
 * way out.
 */
#include "quarvel/codegen/clauses/leaving_loops.h"

#include <algorithm>
#include <optional>

#include "quarvel/codegen/emitter.h"

namespace vantel::codegen {
namespace {

// The variable that the value reads, if it is a load of one, which cannot fault.
const IdentifierInfo* variable_read(CEmitter& e, const Value& value) {
  const auto* tree = value.as<OperatorTree>();
  if (!tree || tree->op != TreeOp::deref || tree->operands.size() != 1) return nullptr;
  const auto* load = tree->operands.front().as<IdentifierValue>();
  if (!load || !is_identifier_number(load->declaration_number)) return nullptr;
  const IdentifierInfo& id = e.symbols.id_info(load->declaration_number);
  // A name that was not declared as a variable gives null, since nothing here shows what it refers
  // to.
  return id.variable ? &id : nullptr;
}

bool is_standard(const OperatorTree& tree, TreeOp op) {
  // This must hold before monadic() or dyadic() is read from the operator number, as the callers
  // below do.
  return tree.op == op && !tree.operator_number().is_biop();
}

bool is_bool_negation(const OperatorTree& tree) {
  return is_standard(tree, TreeOp::monadic) && tree.operands.size() == 1 &&
         tree.operator_number().monadic() == MonadicOp::negation &&
         tree.operands.front().mode == bool_mode;
}

bool is_conjunction(const OperatorTree& tree) {
  return is_standard(tree, TreeOp::dyadic) && tree.operands.size() == 2 &&
         tree.operator_number().dyadic() == DyadicOp::conjunction;
}

// Whether working the value out can neither fault nor change anything: it reads variables and
// values, compares them, and joins truth values.
bool is_plain(CEmitter& e, const Value& value) {
  if (value.is_simple()) return true;
  // An identifier of a REF mode is not plain by itself. A variable passes only when it is read
  // through a deref, which the next test covers.
  if (const auto* load = value.as<IdentifierValue>())
    return !value.mode.is_ref() && is_identifier_number(load->declaration_number);
  if (variable_read(e, value)) return true;
  const auto* tree = value.as<OperatorTree>();
  if (!tree) return false;
  // Operands must have the mode asked for as well as be plain. So n < 10 AND NOT found passes by
  // way of two INT operands and one BOOL.
  const auto plain_operands = [&](Mode mode) {
    return std::ranges::all_of(tree->operands, [&](const Value& operand) {
      return operand.mode == mode && is_plain(e, operand);
    });
  };
  if (is_bool_negation(*tree)) return plain_operands(bool_mode);
  if (!is_standard(*tree, TreeOp::dyadic) || tree->operands.size() != 2) return false;
  switch (tree->operator_number().dyadic()) {
    case DyadicOp::conjunction:
    case DyadicOp::disjunction: return plain_operands(bool_mode);
    case DyadicOp::lt:
    case DyadicOp::gt:
    case DyadicOp::le:
    case DyadicOp::ge:
    case DyadicOp::eq:
    case DyadicOp::ne: {
      // The first operand's mode is demanded of both. Arithmetic falls to the default case, so i +
      // 1 < n is not plain even though both variables are.
      const Mode mode = tree->operands.front().mode;
      return (mode == int_mode || mode == bool_mode || mode == char_mode) && plain_operands(mode);
    }
    default: return false;  // No other operator is known to be plain.
  }
}

// The flags of a conjunct: the variables that it reads as `v` or `NOT v`, which its value falls
// with.
void note_falsifiers(CEmitter& e, const Value& value, std::vector<Falsifier>& falsifiers) {
  const auto* tree = value.as<OperatorTree>();
  if (!tree) return;
  // One false conjunct settles the whole, so each is searched: more AND NOT found gives more with
  // FALSE and found with TRUE. A disjunction is not entered, since one false operand leaves it
  // undecided.
  if (is_conjunction(*tree)) {
    for (const Value& operand : tree->operands) note_falsifiers(e, operand, falsifiers);
  } else if (const IdentifierInfo* flag = variable_read(e, value)) {
    falsifiers.push_back({flag->serial, false});
  } else if (is_bool_negation(*tree)) {
    if (const IdentifierInfo* flag = variable_read(e, tree->operands.front()))
      falsifiers.push_back({flag->serial, true});
  }
}

std::optional<bool> truth_value(const Value& value) {
  const auto* denotation = value.as<Fragment>();
  // Only a literal has a value known here; anything worked out at run time gives none.
  if (!denotation || value.mode != bool_mode || !value.flags.has(ValueFlag::literal)) return {};
  if (denotation->text == "A68_TRUE") return true;
  if (denotation->text == "A68_FALSE") return false;
  return {};
}

}  // namespace

void note_test_value(CEmitter& e, LoopTest& test, const Value& value) {
  // Once a test is found not plain it stays so, and loop_body then drops whatever falsifiers were
  // noted before.
  if (!test.plain) return;
  // At the top, the value of the ANDTHs before, whose operands have been noted.
  if (value.is<HeldClause>() && test.depth == 0 && test.conjunctions > 0) return;
  if (!is_plain(e, value)) {
    test.plain = false;
    return;
  }
  // Deeper values must still be plain, but they are not conjuncts of the test itself, so they add
  // no falsifiers.
  if (value.mode == bool_mode && test.depth <= 1) note_falsifiers(e, value, test.falsifiers);
}

bool falsifies(CEmitter& e, const std::vector<Falsifier>& falsifiers, const Value& value) {
  const auto* tree = value.as<OperatorTree>();
  // An assignment that stands as a statement may be wrapped in a voiding, which is looked through
  // once.
  if (tree && tree->op == TreeOp::voiding && tree->operands.size() == 1)
    tree = tree->operands.front().as<OperatorTree>();
  if (!tree || tree->op != TreeOp::assign || tree->operands.size() != 2) return false;
  const auto* destination = tree->operands.front().as<IdentifierValue>();
  const std::optional<bool> assigned = truth_value(tree->operands.back());
  if (!destination || !assigned || !is_identifier_number(destination->declaration_number))
    return false;
  const IdentifierInfo& id = e.symbols.id_info(destination->declaration_number);
  // Serials tell declarations apart, so an inner variable with the same source name does not
  // match. For NOT found, found := TRUE matches and found := FALSE does not.
  return id.variable && std::ranges::any_of(falsifiers, [&](const Falsifier& falsifier) {
           return falsifier.serial == id.serial && falsifier.value == *assigned;
         });
}

}  // namespace vantel::codegen
