// What the handlers of the tree operators and of the standard operators share: the node that each
// is given, and the ways in which they build their results.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quarvel/codegen/emitter.h"
#include "quarvel/codegen/values/row_macros.h"

namespace vantel::codegen {

// One operation of a tree. A handler may use up the operands.
struct Node : Operation {
  Mode mode;           // Of the result.
  bool as_expression;  // The result's name is not wanted: it will be voided or dereferenced.
  std::vector<Value>& operands;
  bool voided = false;     // Nor is its value.
  ValueFlags element_use;  // Of a subscript: read_element or stored_element, if either.

  Value& operand() const { return operands.front(); }
  Value& left() const { return operands.front(); }
  Value& right() const { return operands.back(); }

  // The flag, if any operand has it.
  ValueFlags side_effects() const;

  // The result, from a text that can be an operand as it stands...
  Value primary(std::string text) const;
  // ...or from one that would need brackets.
  Value expression(std::string text) const;
  Value macro(std::string_view name, const std::vector<std::string>& arguments) const {
    return primary(call_text(name, arguments));
  }

  // The result of `text`, which assigns to the variable that `destination` names.
  Value assignment(CEmitter& e, const Value& destination, std::string text) const;
};

// The descriptor of a row or vector, or of the one that a name refers to. It may be used freely.
std::string descriptor_text(CEmitter& e, Value& row, std::string_view purpose);

// Dimensions count from 0 here.
std::string dimension_text(std::string_view descriptor, int dimension);

std::string cast_text(CEmitter& e, Mode mode, const Value& value);
std::string element_type(const CEmitter& e, Mode row);

// A row or vector without elements.
std::string vacuum_text(CEmitter& e, Mode row, std::string_view purpose);

}  // namespace vantel::codegen
