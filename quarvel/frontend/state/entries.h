// What the front end remembers of each thing that is declared. An entry's `level` is the depth of
// its range, 0 for an import. Its `lifetime` orders entries by when they cease to exist, the larger
// the sooner: a routine can live no longer than the shortest-lived outer thing that it uses.
#pragma once

#include <string>
#include <variant>

#include "quarvel/driver/records/imperative.h"
#include "quarvel/frontend/modes/shape.h"

namespace vantel::frontend {

// What stands for BIOP n has the number -n in place of a declaration's, and n may be 0.
constexpr bool is_biop(DeclarationNumber declaration_number) {
  return declaration_number <= no_declaration;
}

struct DeclaredIdentifier {
  std::string name;
  DeclarationNumber declaration_number = no_declaration;
  int level = 0;
  Mode mode = no_mode;
  DeclarationNumber lifetime = no_declaration;
  int undeclared_uses = 0;  // 0 for an identifier that is declared.
};

inline Transiddec declaration_of(DeclarationType type, const DeclaredIdentifier& identifier) {
  return {type, identifier.name, identifier.mode, identifier.declaration_number};
}

// The versions of an operator form a list, newest first, whose tail is that of the outer ranges.
struct OperatorVersion {
  Mode left = no_mode;  // None in a monadic version.
  Mode right = fault_mode;
  Mode result = fault_mode;
  int level = 0;
  DeclarationNumber declaration_number = no_declaration;
  DeclarationNumber lifetime = no_declaration;
  const OperatorVersion* next = nullptr;
};

inline constexpr int min_priority = 1;
inline constexpr int max_priority = 9;

struct Operator {
  int priority = min_priority;
  bool priority_declared = false;  // By a PRIO of this range.
  const OperatorVersion* versions = nullptr;
};

struct UndeclaredWord {};

// An operator symbol counts as a bold word too.
struct BoldWord {
  std::string name;
  int level = 0;
  DeclarationNumber lifetime = no_declaration;
  std::variant<UndeclaredWord, Operator, Shape> meaning;

  Operator* as_operator() { return std::get_if<Operator>(&meaning); }
  const Operator* as_operator() const { return std::get_if<Operator>(&meaning); }
  Shape* as_mode() { return std::get_if<Shape>(&meaning); }
  const Shape* as_mode() const { return std::get_if<Shape>(&meaning); }
};

// A routine text that is being compiled.
struct RoutineRecord {
  Routine routine;
  int level = 0;
  RoutineRecord* outer = nullptr;
};

}  // namespace vantel::frontend
