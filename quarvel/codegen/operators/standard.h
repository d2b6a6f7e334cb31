// What the handlers of the standard operators share. The front end has identified the operator and
// balanced its operands, and names the class of those by a version: its place, from 1, among the
// classes that this operator admits.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "quarvel/codegen/operators/node.h"
#include "quarvel/driver/records/operand_classes.h"

namespace vantel::codegen {

// Marks a text as this component's, for a failure or for the purpose of a temporary.
inline std::string adicops(std::string_view text) { return concat("ADICOPS - ", text); }

// The class that the node's version names among those that `op` admits. `name` is the operator's,
// for the report of a version that it does not have.
template <StandardOp Op>
OperandClass operand_class(const Node& node, Op op, std::string_view name) {
  const std::optional<OperandClass> operands = class_of(op, node.operator_number().version());
  if (!operands) fail_assertion(adicops(name) + ":illegal version number");
  return *operands;
}

// BIOP 99 sees the bits of its operand in the mode of its result. It is numbered as a version of
// BIN beyond those of the classes that BIN admits, so only a BIOP reaches it.
inline constexpr OperatorNumber reinterpretation(99);
static_assert(reinterpretation.monadic() == MonadicOp::bin &&
              !class_of(MonadicOp::bin, reinterpretation.version()));

// "A_VC_PLUS" and its like, for a character, a string or a row of characters.
std::string text_macro(OperandClass operands, std::string_view operation);

// complex.cpp. The C type of each of `results` is passed before the operands, as what the macro
// learns the type of its result and of its spares from.
std::string compl_like(const CEmitter& e, Mode mode);
Value compl_monadic(CEmitter& e, const Node& node, MonadicOp op);
Value compl_constructor(CEmitter& e, const Node& node);
Value compl_of_other_length(CEmitter& e, const Node& node);
std::string compl_macro_text(CEmitter& e, const Node& node, std::string_view macro,
                             std::string_view name, std::initializer_list<Mode> results);

// constants.cpp. C works out a formula of integers whose operands it knows as it translates.
enum class Arithmetic { plus, minus, times, over, negation };
// The value of an integer that C knows as it translates, if it is one.
std::optional<long long> known_integer(const CEmitter& e, const Value& value);
// The node's result where C will know it. Where C would find that the formula overflows, its first
// operand is first made a variable, which C does not know.
std::optional<long long> constant_result(CEmitter& e, const Node& node, Arithmetic op);
// Makes a divisor that C knows to be zero a variable. Whether it was one.
bool hold_zero_divisor(CEmitter& e, Value& divisor);
// What a cast to the mode makes of such an integer.
std::optional<long long> converted(const CEmitter& e, const Value& value, Mode mode);
Value with_known_integer(Value value, std::optional<long long> integer);
// The bits of a BITS or BOOL value that C knows, and what C knows of the results of the operators.
KnownBits known_bits(const CEmitter& e, const Value& value);
// Of a value of which C knows every bit, `all` being those of its mode.
KnownBits known_wholly(unsigned long long bits, unsigned long long all);
KnownBits conjunction_bits(KnownBits x, KnownBits y);
KnownBits disjunction_bits(KnownBits x, KnownBits y);
KnownBits complement_bits(KnownBits x);
// Of a cast from one BITS mode to another, and of BIN.
KnownBits bits_in_mode(const CEmitter& e, KnownBits x, Mode from, Mode to);
KnownBits bits_of_integer(const CEmitter& e, const Value& integer, Mode to);
// The integer that ABS makes of a word whose every bit C knows.
std::optional<long long> integer_of_bits(const CEmitter& e, const Value& word, Mode to);
Value with_known_bits(Value value, KnownBits bits);
// The range within which C knows an integer to lie, and what a cast to a mode leaves of it.
IntegerRange known_range(const CEmitter& e, const Value& value);
std::optional<IntegerRange> range_in_mode(const CEmitter& e, const Value& integer, Mode to);
Value with_known_range(Value value, std::optional<IntegerRange> range);

// assigning.cpp
Value assigning_operator(CEmitter& e, const Node& node, DyadicOp op);

// growing.cpp: the C of `variable +:= piece` for a node that is voided, or nothing if the variable
// may not grow in place (see tracking/growing.h). The operands are evaluated.
std::string growth_text(CEmitter& e, const Node& node);

// biops.cpp
Value biop_entry(CEmitter& e, const Node& node);
Value biop_union(CEmitter& e, const Node& node);
// These report the BIOP, and give a value that stands in for its result.
Value unknown_biop(CEmitter& e, const Node& node);
Value misapplied_biop(CEmitter& e, const Node& node);

}  // namespace vantel::codegen
