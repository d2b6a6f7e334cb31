// Variables of the program that a loop keeps in locals of its own. A variable outside all functions
// must be read again after every store through a pointer, and stored on every turn that a fault
// could end, so a loop of a routine that uses one keeps a copy of it in a local, which the C
// compiler may hold in a register. The copy is put back wherever anything else could look at the
// variable: before a statement that calls anything, before a fault, which may run a signal's
// procedure, and where the loop ends; after such a statement it is taken again. A jump is such a
// statement, and a collection needs nothing, for these variables hold no references.
//
// Only an innermost loop keeps, and only scalars of a program declared before the loop. What it
// keeps is known only when it ends, so while its body is written each use of such a variable, and
// each place where the copies must be put back or taken again, is written as a mark. At the end
// the marks become the copies, or what was written before, where the loop keeps nothing: where it
// proves its subscripts, holds another loop, a label, a routine text or a CODE insert, or has
// anything that could look at the variable where it is not a statement of its own.
//
// Nothing else may reach a kept variable through a name either, and whether anything could is known
// only at the end of the module: each copy consults a constant declared there, which is 1 only
// where the variable's name is never taken as a value.
#pragma once

#include <optional>
#include <string>

#include "quarvel/codegen/state/kept_variables.h"
#include "quarvel/codegen/state/symbols.h"
#include "quarvel/driver/records/declaration_number.h"

namespace vantel::codegen {

struct CEmitter;
struct Value;

// The loop held as `number` begins here, after its head.
void open_keeping_loop(CEmitter& e, int number);

// The code of the held loop `number`, whose marks are now settled, with its copies taken before it
// and put back after it, if it keeps any.
std::string kept_loop_code(CEmitter& e, int number, const std::string& code);

// The code that follows cannot be a kept loop's: a loop within, a label, a routine text, a CODE
// insert, or a call or an allocation that no KeptStatement stands around.
void spoil_keeping_loops(CEmitter& e);
void spoil_keeping_loops(CEmitter& e, int level);

// The text of the variable, where it is read or assigned to, if a loop may keep it.
std::optional<std::string> kept_variable_text(CEmitter& e, const IdentifierInfo& id);

// The number of this load of the identifier, or 0 if it is not a variable that a loop may keep.
int note_kept_load(CEmitter& e, DeclarationNumber declaration_number);

// Before a tree is evaluated: notes which of the loads that it uses only read their variable, or
// assign to it where nothing else is wanted of it.
void note_kept_uses(CEmitter& e, const Value& value);

// Before a value is evaluated on its own: anything in it that could look at a kept variable spoils
// the loop, unless a KeptStatement stands around it.
void note_kept_evaluation(CEmitter& e, const Value& value);

// The C of a subscript of the row by `macro`, which a loop that keeps variables gives the
// statements that put them back before its fault.
std::string kept_subscripts(CEmitter& e, const std::string& macro, const std::string& descriptor,
                            const std::string& subscripts);

// A fault follows: the copies are put back first.
void put_back_before_fault(CEmitter& e);

// While one lives, a statement is written that may call anything, and the copies are put back
// before it and taken again after it, if it does. One that reads or assigns a variable that a loop
// may keep spoils the loop.
class KeptStatement {
 public:
  KeptStatement(CEmitter& e, const Value& value);
  ~KeptStatement();
  KeptStatement(const KeptStatement&) = delete;
  KeptStatement& operator=(const KeptStatement&) = delete;

 private:
  CEmitter& e_;
  int loop_ = 0;  // That of the marks, if they are written.
};

// At the end of the module: declares the constants that the copies consult.
void decide_kept_variables(CEmitter& e);

}  // namespace vantel::codegen
