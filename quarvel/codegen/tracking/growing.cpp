/*
 * Decides whether a string variable may grow, by checking that each load of it is put to a use
 * that keeps nothing of the string. note_load numbers the loads, note_harmless_uses marks those
 * whose surrounding operation is harmless, and decide_growing_strings compares the two sets and
 * writes the outcome as a C enum constant. That decision must come after the loads and marks of
 * its level, while the level is still current.
 */
#include "quarvel/codegen/tracking/growing.h"

#include "quarvel/codegen/emitter.h"
#include "quarvel/codegen/values/properties.h"

namespace vantel::codegen {
namespace {

bool may_grow(const CEmitter& e, const IdentifierInfo& id) {
  return id.variable && !id.kept && !id.imported && !id.macro && id.alien_text.empty() &&
         e.modes.is_ref_flex(id.mode) && e.modes.is_any_vector(id.mode) &&
         e.modes.element_mode(id.mode) == char_mode;
}

// The load of a growing string that the value is, perhaps dereferenced.
const IdentifierValue* load_of(const Value& value) {
  if (const auto* tree = value.as<OperatorTree>();
      tree && tree->op == TreeOp::deref && tree->operands.size() == 1)
    return load_of(tree->operands.front());
  const auto* id = value.as<IdentifierValue>();
  // Use 0 marks a load that is not followed, so it counts as no load here.
  return id && id->use != 0 ? id : nullptr;
}

const IdentifierValue* element_of(const Value& value);

}  // namespace

// True if the value does nothing with the string but read an element or a bound: for s, the value
// i + s[2], with the element dereferenced, passes, but s itself does not.
bool leaves_alone(const Value& value, DeclarationNumber declaration_number) {
  if (const auto* id = value.as<IdentifierValue>())
    return id->declaration_number != declaration_number;
  // Statements already turned into text are not searched for the string, so only a clause without
  // any passes.
  if (const auto* held = value.as<HeldClause>()) return held->code.empty();
  const auto* tree = value.as<OperatorTree>();
  if (!tree) return true;
  if (tree->op == TreeOp::deref && tree->operands.size() == 1) {
    if (const IdentifierValue* id = element_of(tree->operands.front());
        id && id->declaration_number == declaration_number)
      return true;
  }
  if (is_bound(*tree) && !tree->operands.empty()) {
    if (const IdentifierValue* id = load_of(tree->operands.back());
        id && id->declaration_number == declaration_number)
      return tree->operands.size() == 1 || leaves_alone(tree->operands.front(), declaration_number);
  }
  for (const Value& operand : tree->operands)
    if (!leaves_alone(operand, declaration_number)) return false;
  return true;
}

namespace {

// An element of the string, selected by subscripts that leave the string alone.
const IdentifierValue* element_of(const Value& value) {
  const auto* tree = value.as<OperatorTree>();
  if (!tree || tree->op != TreeOp::simple_index || tree->operands.empty()) return nullptr;
  const IdentifierValue* id = load_of(tree->operands.front());
  if (!id) return nullptr;
  for (std::size_t k = 1; k < tree->operands.size(); ++k)
    if (!leaves_alone(tree->operands[k], id->declaration_number)) return nullptr;
  return id;
}

// A use of the string that keeps nothing of it: the value of an element, a bound, or an element or
// the whole string assigned where nothing is wanted of the assignation.
const IdentifierValue* harmless_use(const Value& value) {
  const auto* tree = value.as<OperatorTree>();
  if (!tree || tree->operands.empty()) return nullptr;
  const Value& first = tree->operands.front();
  const Value& last = tree->operands.back();
  switch (tree->op) {
    case TreeOp::deref: return element_of(first);
    // With a REF mode this is a name of the element, which could outlive the operation.
    case TreeOp::simple_index: return first.mode.is_ref() ? nullptr : element_of(value);
    case TreeOp::assign: {
      if (!value.flags.has(ValueFlag::voided)) return nullptr;
      const IdentifierValue* id = first.is<IdentifierValue>() ? load_of(first) : element_of(first);
      // The source must not use the string whole: s[1] := t[1] passes, s := s does not.
      return id && leaves_alone(last, id->declaration_number) ? id : nullptr;
    }
    case TreeOp::monadic:
    case TreeOp::dyadic: return is_bound(*tree) ? load_of(last) : nullptr;
    default: return nullptr;  // Any other use may keep the string.
  }
}

}  // namespace

GrowingString& variable_of(CEmitter& e, const IdentifierValue& id) {
  return e.growing_strings.variables[e.growing_strings.variable_of_use[id.use]];
}

void note_harmless(CEmitter& e, const IdentifierValue& id) {
  variable_of(e, id).harmless.insert(id.use);
}

int note_load(CEmitter& e, DeclarationNumber declaration_number) {
  const IdentifierInfo& id = e.symbols.id_info(declaration_number);
  if (!may_grow(e, id)) return 0;
  // Keyed by serial, since a declaration number may be used again for another variable.
  GrowingString& string = e.growing_strings.variables[id.serial];
  string.level = id.level;
  std::vector<std::size_t>& variables = e.growing_strings.variable_of_use;
  const int use = static_cast<int>(variables.size());
  variables.push_back(id.serial);
  // Recorded even when 0 is returned below, so that one load from another routine is enough to
  // rule growth out.
  string.uses.insert(use);
  // From another routine it could be anything: the use is never found harmless.
  return e.levels.current() == id.level ? use : 0;
}

void note_harmless_uses(CEmitter& e, const Value& value) {
  if (const IdentifierValue* id = harmless_use(value)) note_harmless(e, *id);
}

void decide_growing_strings(CEmitter& e) {
  for (auto& [serial, string] : e.growing_strings.variables) {
    if (string.level != e.levels.current() || string.decision.empty()) continue;
    bool grows = true;
    // With loads 4, 5 and 6 and only 4 and 5 harmless, the constant is 0.
    for (const int use : string.uses) grows = grows && string.harmless.contains(use);
    e.levels.block_head(concat("enum { ", string.decision, " = ", grows ? "1" : "0", " };"));
    // An empty name makes later calls pass over this string.
    string.decision.clear();
    string.growth.clear();
  }
}

}  // namespace vantel::codegen
