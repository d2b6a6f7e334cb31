// A value under translation. Its C text is made as late as possible, so that a coercion can often
// just change its mode: the identifier x gives "(&x)" as a REF INT and "x" as an INT. Until it is
// evaluated, a value may be a whole tree of operations.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "quarvel/driver/records/flag_set.h"
#include "quarvel/driver/records/imperative.h"

namespace vantel::codegen {

enum class ValueFlag {
  literal = 1 << 0,     // A denotation, NIL or static data: known before the program runs.
  primary = 1 << 1,     // The text needs no brackets to be an operand.
  assignment = 1 << 2,  // The text assigns, and yields the variable's new value, not its name.
  non_local = 1 << 3,   // Reached through the environment of the current routine.
  as_expression =
      1 << 4,  // On a tree: its name is not wanted, so an assignment need not be written.
  nil = 1 << 5,
  side_effects = 1 << 6,
  least = 1 << 7,   // The least integer of its mode, which a monadic minus leaves as it is.
  voided = 1 << 8,  // On a tree: nothing is wanted of it but its effect.
  // On a subscript of a name of a row: its element is only read, or is only assigned to.
  read_element = 1 << 9,
  stored_element = 1 << 10,
  // The text is an assignment, which yields the value wanted: a condition keeps it in brackets.
  assigned_value = 1 << 11,
};

}  // namespace vantel::codegen

template <>
inline constexpr bool vantel::is_flag<vantel::codegen::ValueFlag> = true;

namespace vantel::codegen {

using vantel::operator|;
using ValueFlags = FlagSet<ValueFlag>;
inline constexpr ValueFlags no_flags;

struct Value;

// No value at all, or a place for one that has yet to be chosen.
struct Empty {};

struct Constant {
  int value;
};

struct IdentifierValue {
  DeclarationNumber declaration_number;
  int use = 0;       // The number of the load that made it, if it is one of a growing string's.
  int step_use = 0;  // The same, if it is one of an INT variable that a loop may step.
  int kept_use = 0;  // The same, if it is one of a variable of the program that a loop may keep.
};

struct RoutineValue {
  DeclarationNumber declaration_number;
};

struct Label {
  int number;
};

// A C variable that the generator has made up.
struct Temporary {
  std::string name;
  Mode mode;  // Spells its C type, REF by REF.
};

// C text that gives the value and is written nowhere yet: it may still be placed within another
// expression. The value's flags tell whether it needs brackets there and whether it has an effect.
// Of a value of BITS, or of BOOL as a word of one bit, the bits that C knows as it translates: all
// of a denotation's, and all but the third of x & 4's, which C knows to be clear.
struct KnownBits {
  unsigned long long known = 0;
  unsigned long long set = 0;  // Of those known.
};

struct IntegerRange {
  long long least;
  long long greatest;
};

struct Fragment {
  std::string text;
  // What the text comes to, where it is a formula of integers that C works out as it translates.
  std::optional<long long> integer = {};
  KnownBits bits = {};
  // Of an integer that C knows to lie within a narrower range than its mode's, as ABS of a
  // character, a cast of an unsigned char, lies within 0 and 255.
  std::optional<IntegerRange> range = {};
};

// An enclosed clause, or any other part of a unit that needs statements of its own, whose
// statements are kept back until it is evaluated: they must run in its turn among the other parts,
// not where it was read. Then it becomes the place of its value, or Empty if it has none.
struct HeldClause {
  std::string code;  // Whole lines.
  std::variant<Empty, Temporary> place;
};

struct OperatorTree : Operation {
  OperatorTree(TreeOp op, int param, std::vector<Value> operands);
  OperatorTree(const OperatorTree&) = default;
  OperatorTree(OperatorTree&&) = default;
  OperatorTree& operator=(const OperatorTree&) = default;
  OperatorTree& operator=(OperatorTree&&) = default;
  ~OperatorTree();  // Not recursive: a formula's tree is as deep as the formula is long.

  std::vector<Value> operands;  // In the order of the source. A call's procedure is the last.
};

using ValueForm = std::variant<Empty, Constant, IdentifierValue, RoutineValue, Label, Temporary,
                               Fragment, SpecialValue, HeldClause, OperatorTree>;

struct Value {
  Mode mode;
  ValueFlags flags;
  ValueForm form;

  template <class Kind>
  bool is() const {
    return std::holds_alternative<Kind>(form);
  }
  // Null when the value is of another kind.
  template <class Kind>
  const Kind* as() const {
    return std::get_if<Kind>(&form);
  }

  bool is_special(SpecialValue which) const {
    return is<SpecialValue>() && *as<SpecialValue>() == which;
  }
  bool is_skip() const { return is_special(SpecialValue::skip); }
  bool is_tree(TreeOp op) const { return is<OperatorTree>() && as<OperatorTree>()->op == op; }

  // Whether its text costs nothing to repeat, and always gives the same.
  bool is_simple() const {
    return is<Constant>() || (is<Fragment>() && flags.has(ValueFlag::literal));
  }
  // Whether it is a C variable, whose text follows the value's mode.
  bool is_identifier_or_temporary() const { return is<IdentifierValue>() || is<Temporary>(); }
};

inline Value fragment(Mode mode, ValueFlags flags, std::string text) {
  return {mode, flags, Fragment{std::move(text)}};
}

// Stands in for a value that has been reported as wrong, so that translation can go on.
inline Value skip_value(Mode mode = fault_mode) {
  return fragment(mode, no_flags, "/* SKIP VALUE */");
}

}  // namespace vantel::codegen
