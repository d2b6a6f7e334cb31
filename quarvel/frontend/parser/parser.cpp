/*
 * Walks the syntax machine for the drivers. Accepted symbols and syntax errors are dealt with
 * inside next_action, so its callers see only actions to perform. Nesting bounds their recursion.
 */
#include "quarvel/frontend/parser/parser.h"

#include "quarvel/frontend/parser/recovery.h"

namespace vantel::frontend {
namespace {

constexpr int max_nesting = 1000;

}  // namespace

std::string Parser::expected_name() const {
  const bool is_name = at(Symbol::identifier) || at(Symbol::label) || at(Symbol::used_module);
  return is_name ? reader.tag() : "";
}

std::uint8_t Parser::next_action(ReadingMode mode, Message complaint) {
  for (;;) {
    const std::uint8_t action = machine.run(symbol());
    if (action == symbol_accepted) {
      // Tested for each symbol, so a change of labels_allowed by an action takes effect at the
      // next read.
      const bool in_heading = mode == ReadingMode::phrase && !labels_allowed;
      reader.read_symbol(in_heading ? ReadingMode::ordinary : mode);
    } else if (action == syntax_error) {
      c.reporter.report(complaint);
      recover_syntax_error(*this, mode);
    } else {
      return action;
    }
  }
}

Nesting::Nesting(Parser& p) : count_(&p.nesting) {
  // Tested before counting: the 1000th open phrase still passes, the 1001st ends the run.
  if (p.nesting == max_nesting) p.c.reporter.abandon(Message::syntax_stack_overflow);
  ++p.nesting;
}

}  // namespace vantel::frontend
