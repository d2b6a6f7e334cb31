// Loop clauses. The FROM, BY and TO parts, or the rows of a FORALL, come before the starter and
// wait on the operand stack; the identifiers come after it.

#include <optional>
#include <utility>

#include "quarvel/codegen/clauses/loop_heads.h"
#include "quarvel/codegen/clauses/results.h"
#include "quarvel/codegen/clauses/translator.h"
#include "quarvel/codegen/declarations/identifiers.h"
#include "quarvel/codegen/tracking/kept_variables.h"
#include "quarvel/codegen/tracking/proven_loops.h"

namespace vantel::codegen {

void ClauseTranslator::for_loop(const Starter& starter, OperandStack& stack) {
  const LoopShape shape = LoopShape::from_bits(starter.flags.bits());
  LoopParts parts;
  if (shape.has(LoopPart::to)) parts.to = stack.pop();
  if (shape.has(LoopPart::by)) parts.by = stack.pop();
  if (shape.has(LoopPart::from)) parts.from = stack.pop();
  const Levels::Repetition loop(e_.levels, true);
  if (shape.has(LoopPart::identifier)) parts.identifier = loop_identifier();
  const LoopHead head = for_loop_head(e_, std::move(parts));
  if (head.held != 0)
    open_keeping_loop(e_, head.held);
  else
    spoil_keeping_loops(e_);
  // A loop that no part counts is written as for ( ;; ), with nothing to do between its turns.
  const bool endless = !shape.has(LoopPart::identifier) && !shape.has(LoopPart::to);
  loop_body(head.last_statement, head.held, endless);
  write_counted_loop(e_, head.held);
  stack.push(unplaced_yield(void_mode));
}

void ClauseTranslator::forall_loop(const Starter& starter, OperandStack& stack) {
  spoil_keeping_loops(e_);
  const Levels::Repetition loop(e_.levels, true);
  std::vector<ForallItem> items;
  while (std::ssize(items) < starter.loop_value_count())
    items.push_back({loop_identifier(), stack.pop()});
  // The front end walks two rows of its own accord only in a copy routine.
  const bool copying = starter.flags.has(ClauseFlag::made_by_translator) && items.size() == 2;
  forall_loop_head(e_, std::move(items), copying);
  loop_body("", 0, false);
  stack.push(unplaced_yield(void_mode));
}

DeclarationNumber ClauseTranslator::loop_identifier() {
  const auto declared = reader_.read<Transiddec>(Message::invalid_in_loop);
  transiddec(e_, declared);
  return declared.declaration_number;
}

void ClauseTranslator::loop_body(const std::string& last_statement, int held, bool endless) {
  const std::size_t holds = e_.levels.code_holds();
  // The code of a held loop is written out as a whole, which may settle a dispatch.
  const bool may_dispatch = endless && held != 0 && last_statement.empty();
  if (may_dispatch) e_.levels.code(dispatch_mark(DispatchMark::body, held));
  std::vector<Falsifier> falsifiers;
  if (reader_.read<Separator>(Message::invalid_in_loop).kind == SeparatorKind::while_) {
    begin_loop_test(e_, held);
    std::optional<LoopTest> outer_test = std::exchange(test_, LoopTest{});
    const Value enquiry = enquiry_clause(bool_mode);
    if (test_->plain && test_->phrases == 1) falsifiers = std::move(test_->falsifiers);
    test_ = std::move(outer_test);
    const std::string test = enquiry_text(e_, enquiry);
    end_loop_test(e_, held);
    e_.levels.code(concat("if ( !", enquiry.is<Fragment>() ? bracket(test) : test, " ) break;"));
  }
  ASSERT("fn OF s = do fn", reader_.at(SeparatorKind::do_));
  // The marks are settled in the loop's own held code, or else go where it is written.
  const int marks_before = leaving_marks_;
  leaving_.push_back(held != 0 ? std::move(falsifiers) : std::vector<Falsifier>{});
  Value nothing = unplaced_yield(void_mode);
  const Dispatching outer_dispatch = std::exchange(
      dispatching_, may_dispatch ? Dispatching{held, serial_depth_ + 1} : Dispatching{});
  serial_clause(nothing);
  dispatching_ = outer_dispatch;
  leaving_.pop_back();
  if (leaving_marks_ != marks_before && held != 0 && e_.levels.code_holds() == holds) {
    const std::string code = with_leaving_marks(e_.levels.release_code(), ways_out_);
    e_.levels.hold_code();
    e_.levels.put_code(code);
  }
  ways_out_.clear();
  end_turn(e_, held);
  if (may_dispatch) e_.levels.code(dispatch_mark(DispatchMark::end_turn, held));
  if (!last_statement.empty()) e_.levels.code(last_statement);
  e_.levels.code("}");
}

}  // namespace vantel::codegen
