/*
 * Checks a format text by running the syntax machine over it and handing each enclosed unit to
 * parse_unit. Dynamic patterns, replicators and widths only choose the mode that the next unit is
 * parsed with. At the end a mark for an unsupported format is put in place of a translation. After
 * a syntax error the loop goes on if recovery succeeds from the anchor taken at the start, and
 * otherwise returns without that mark.
 */
#include "quarvel/frontend/parser/format_parser.h"

#include "quarvel/frontend/parser/recovery.h"
#include "quarvel/frontend/parser/unit/unit_parser.h"

namespace vantel::frontend {

void parse_format(Parser& p) {
  const Anchor start = p.here();
  bool replicated = false;  // Whether the last symbol was a replicator.
  Mode unit_mode = int_mode;
  for (;;) {
    const std::uint8_t action = p.machine.run(p.symbol());
    if (action == symbol_accepted) {
      p.reader.read_symbol(ReadingMode::format);
      // Each accepted symbol clears this, so a frame is refused only if it comes up before another
      // symbol has been accepted.
      replicated = false;
      continue;
    }
    if (action == syntax_error) {
      p.c.reporter.report(Message::unexpected_symbol_in_format);
      if (recover_in_format(p, start)) continue;
      return;
    }
    switch (FormatAction{action}) {
      case FormatAction::replicator: replicated = true; continue;
      case FormatAction::frame:
        if (replicated) p.c.reporter.report(Message::replication_not_allowed);
        continue;
      case FormatAction::dynamic_pattern: unit_mode = format_mode; continue;
      case FormatAction::dynamic_replicator:
      case FormatAction::dynamic_width: unit_mode = int_mode; continue;
      case FormatAction::unit: parse_unit(p, unit_mode); continue;
      case FormatAction::resume:
      case FormatAction::widths_end:
      case FormatAction::collection_begin:
      case FormatAction::collection_end: continue;
      case FormatAction::end: return p.c.out.put(Unsupported::format);
    }
    p.lost();  // The action of another driver, which only recovery brings.
  }
}

}  // namespace vantel::frontend
