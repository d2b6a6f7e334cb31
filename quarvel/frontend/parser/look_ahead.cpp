#include "quarvel/frontend/parser/look_ahead.h"

#include "quarvel/frontend/parser/declarer_parser.h"

namespace vantel::frontend {
namespace {

using Replay = std::deque<ReplayedSymbol>;

// Whether this symbol, behind a declarer and names, makes them a declaration.
bool continues_declaration(Symbol symbol) {
  return symbol <= Symbol::semicolon || symbol == Symbol::becomes;
}

// The code of the declarer belongs to the stream of the clause or routine text that it begins, and
// the labels that its bounds jump to belong to that range, which is not open yet.
void read_declarer(Parser& p) {
  const Override outer_labels(p.c.range().labels, LabelList{});
  p.c.out.raise();
  p.ahead_declarer = parse_declarer(p);
  p.ahead_labels = std::move(p.c.range().labels);
  p.c.out.lower();
}

// True if a routine text begins.
bool look_ahead(Parser& p, Replay& replay) {
  for (;;) {
    const std::uint8_t action = p.machine.run(p.symbol());
    if (action == syntax_error) return false;
    if (action == symbol_accepted) {
      p.reader.read_symbol(ReadingMode::ordinary);
      continue;
    }
    switch (AheadAction{action}) {
      case AheadAction::declarer: read_declarer(p); continue;
      case AheadAction::declarer_done:
        replay.push_back({Symbol::analysed_declarer, {}, p.reader.previous_place()});
        continue;
      case AheadAction::name:
        if (replay.size() > 1) replay.push_back({Symbol::comma});
        replay.push_back({Symbol::identifier, p.reader.tag(), p.reader.tag_place()});
        continue;
      case AheadAction::another_declarer: replay.push_back({Symbol::comma}); return true;
      case AheadAction::decide: return !continues_declaration(p.symbol());
      case AheadAction::routine_declaration: replay.push_back({Symbol::bold_proc}); return false;
      case AheadAction::sized_number: p.ahead_length = p.ahead_declarer.length; return false;
    }
    p.lost();  // The action of another driver, which only recovery brings.
  }
}

}  // namespace

void classify_phrase(Parser& p) {
  const std::size_t depth = p.machine.depth();
  const SourcePlace open = p.reader.place();
  p.reader.replace(Symbol::undecided_open);
  Replay replay;
  const bool is_routine = look_ahead(p, replay);
  p.machine.return_to(depth);

  if (is_routine) replay.push_front({Symbol::open, {}, open});
  p.reader.give_back(std::move(replay));
  p.reader.replace(is_routine ? Symbol::routine_open : Symbol::open);
}

}  // namespace vantel::frontend
