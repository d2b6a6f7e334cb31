// The clause translator: a recursive descent over the imperatives of a module. A phrase gathers its
// loads and operations on an operand stack, where they wait as trees. An enclosed clause cannot
// wait: its statements are written at once, and what goes on the stack is the place of its value.
//
// Each function that translates part of a clause leaves the mark that ended it as the reader's
// current imperative.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quarvel/codegen/clauses/leaving_loops.h"
#include "quarvel/codegen/clauses/reader.h"
#include "quarvel/codegen/declarations/kept_links.h"
#include "quarvel/codegen/emitter.h"
#include "quarvel/codegen/tracking/proven_loops.h"
#include "quarvel/codegen/values/operand_stack.h"

namespace vantel::codegen {

class ChoiceParts;

class ClauseTranslator {
 public:
  ClauseTranslator(CEmitter& emitter, Reader& reader, const KeptLinks& keep_list)
      : e_(emitter), reader_(reader), keep_list_(keep_list) {}

  void module();

 private:
  // What a phrase is to the construct around it.
  enum class Role {
    ordinary,
    outermost,       // A declaration that the module may keep.
    opens_enquiry,   // If it is all of the enquiry, its value needs no place.
    routine_result,  // Its value is that of a routine.
    routine_clause,  // It is one clause that delivers the routine's value itself.
  };

  // translator.cpp
  void program();
  void phrase(Value& yield, Role role = Role::ordinary);
  void end_phrase(OperandStack& stack, Value& yield, Role role);
  void operand(OperandStack& stack, Role role);
  void declaration(const Transiddec& declared, OperandStack& stack, Role role);
  void short_circuit(Warning what, Value& left);
  void serial_clause(Value& yield, Role role = Role::ordinary);
  Value enquiry_clause(Mode mode);
  void enclosed_clause(Starter starter, OperandStack& stack, Value& yield, Role role);
  void valued_clause(const Starter& starter, Value& yield, Role role, ChoicePlace place);
  void collateral_clause(const Starter& starter, Value& yield);

  // choices.cpp
  void conditional_clause(Value& yield, Role role, ChoicePlace place);
  void case_clause(Value& yield, Role role, ChoicePlace place);
  void conformity_clause(Mode united, Value& yield, Role role, ChoicePlace place);
  void conformity_specifier(const Value& enquiry, std::vector<bool>& chosen);
  // `dispatching` is the loop that the switch dispatches, if any.
  void out_part(SeparatorKind out, ChoiceParts& parts, Value& yield, Role role,
                int dispatching = 0);
  void last_part(Value& yield, Role role);
  void expect_choice_separator(SeparatorKind kind) const;
  void end_choice();

  // loops.cpp
  void for_loop(const Starter& starter, OperandStack& stack);
  void forall_loop(const Starter& starter, OperandStack& stack);
  DeclarationNumber loop_identifier();
  // `held` is the number of the counted loop whose code is held, if any (see proven_loops.h).
  void loop_body(const std::string& last_statement, int held, bool endless);

  // routine_texts.cpp
  void routine_text(Routine routine, OperandStack& stack);
  bool needs_environment(const Routine& routine);
  std::vector<DeclarationNumber> formal_parameters(Mode procedure);
  void skip_generator_routines();

  CEmitter& e_;
  Reader& reader_;
  const KeptLinks& keep_list_;
  int open_last_parts_ = 0;
  // How many serial clauses enclose the phrase being written; and the WHILE loop being written,
  // whose CASE clause may be its dispatch (see dispatch_copies.h), with the depth of its body.
  int serial_depth_ = 0;
  struct Dispatching {
    int loop = 0;
    int depth = 0;
  } dispatching_;

  // Loops left where their tests fail (see leaving_loops.h): the test being written, if any; for
  // each loop body and routine text open, innermost last, what makes its loop's test false, where
  // the loop may be left; and the marks of the ways that end where the phrase or clause just
  // written ends.
  std::optional<LoopTest> test_;
  std::vector<std::vector<Falsifier>> leaving_;
  std::vector<int> ways_out_;
  int leaving_marks_ = 0;
};

}  // namespace vantel::codegen
