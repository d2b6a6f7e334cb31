// Loops that are left where their tests are known to fail. With no way to leave a loop early, a
// program keeps a flag, as in `WHILE more ANDTH NOT found DO ... found := TRUE OD`: the turn that
// sets it ends, and the test then reads it and fails. Where working the test out can neither fault
// nor change anything, as when it only reads variables and compares values, an assignment that
// makes one of its conjuncts false and ends a way through the body leaves the loop at once. The C
// compiler then sees the way out, where it would have made the assignment a select, which keeps it
// from counting the loop's turns.
//
// Whether an assignment ends its way is known only when the clauses around it have ended, so each
// is followed by a mark (see c_text.h), which the end of the body settles.
#pragma once

#include <cstddef>
#include <vector>

namespace vantel::codegen {

struct CEmitter;
struct Value;

// A BOOL variable that a conjunct of a loop's test reads, and the value that makes it false.
struct Falsifier {
  std::size_t serial = 0;  // The variable's declaration.
  bool value = false;
};

// What is known of a loop's test while it is written.
struct LoopTest {
  bool plain = true;  // Working it out can neither fault nor change anything.
  int phrases = 0;
  int conjunctions = 0;  // ANDTHs at its top.
  int depth = 0;         // Within the right operand of one.
  std::vector<Falsifier> falsifiers;
};

// A value of the test is about to be worked out, as the test's own, as an operand of an ANDTH at
// its top, or within one of those.
void note_test_value(CEmitter& e, LoopTest& test, const Value& value);

// Whether the tree, all of a statement, assigns a variable the value that makes the test false.
bool falsifies(CEmitter& e, const std::vector<Falsifier>& falsifiers, const Value& value);

}  // namespace vantel::codegen
