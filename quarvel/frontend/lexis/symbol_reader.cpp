/*
 * Feeds the parser one grammar symbol at a time. read_symbol first drains what earlier calls left
 * behind, in the order displaced_, replay_, waiting_, and only then scans the line. scan loops
 * until translate finds a code that the grammar sees, having dealt with comments, line ends and
 * refused brackets on the way. Words and operators go on to the scope tables, and what they become
 * depends on the word search set beforehand. The reading mode matters only to a newly scanned
 * symbol; one that was waiting keeps its first reading.
 */
#include "quarvel/frontend/lexis/symbol_reader.h"

#include <utility>

#include "quarvel/frontend/interface/used_modules.h"
#include "quarvel/frontend/lexis/format_scanner.h"

namespace vantel::frontend {
namespace {

// A Symbol's number doubles as an operator's priority, so a cast is enough. identity_priority is
// the exception and gets a symbol of its own.
Symbol priority_symbol(int priority) {
  return priority == identity_priority ? Symbol::identity_relator : static_cast<Symbol>(priority);
}

}  // namespace

// The reporter keeps a callback that holds this, so the reader must stay at one address and
// outlive any use of it. line_ has to be declared before lexer_, which is built on it.
SymbolReader::SymbolReader(Compilation& c)
    : c_(c), line_(c.services), lexer_(c.services, line_, c.reporter), brackets_(c.reporter) {
  c.reporter.set_place_source([this] { return line_.place(); });
}

void SymbolReader::read_symbol(ReadingMode mode) {
  // Only scan sets this again, so an empty start_ tells give_back that the symbol did not come
  // from the line.
  start_.reset();
  if (displaced_) {
    symbol_ = *std::exchange(displaced_, std::nullopt);
    return;
  }
  c_.reporter.note_symbol_read(waiting_.has_value());
  previous_place_ = place_;
  if (!replay_.empty()) {
    ReplayedSymbol& replayed = replay_.front();
    symbol_ = replayed.symbol;
    if (replayed.place.line != 0) place_ = replayed.place;
    if (symbol_ == Symbol::identifier) {
      tag_ = std::move(replayed.tag);
      tag_place_ = place_;
    }
    replay_.pop_front();
  } else if (waiting_) {
    symbol_ = *std::exchange(waiting_, std::nullopt);
    place_ = waiting_place_;
  } else {
    symbol_ = scan(mode);
    place_ = line_.place();
    if (mode == ReadingMode::phrase) recognise_label();
  }
}

void SymbolReader::recognise_label() {
  if (symbol_ == Symbol::identifier && lexer_.accept_colon()) symbol_ = Symbol::label;
}

void SymbolReader::insert(Symbol symbol) {
  // replay_ is read before waiting_, so while it holds anything the old symbol must go to its
  // front, or the rest of the replay would overtake it. The tag goes along, because the last step
  // may clear tag_.
  if (replay_.empty()) {
    waiting_ = symbol_;
    waiting_place_ = place_;
  } else {
    replay_.push_front({symbol_, tag_, place_});
  }
  symbol_ = symbol;
  place_ = previous_place_;
  if (symbol == Symbol::identifier || symbol == Symbol::label) tag_.clear();
}

void SymbolReader::interpose(Symbol symbol) { displaced_ = std::exchange(symbol_, symbol); }

// The symbol is scanned again, because it may read differently in another mode. A colon must not.
void SymbolReader::give_back(std::deque<ReplayedSymbol> replay) {
  if (start_ && symbol_ != Symbol::colon) {
    line_.go_back_to(start_->position);
    // The scan may already have opened or closed a bracket, and will do so again; without this the
    // depth would count it twice.
    brackets_.restore_depth(start_->bracket_depth);
    // Drops a second half such as the exponent of a mantissa, since the new scan leaves it here
    // again.
    waiting_.reset();
  } else {
    waiting_ = symbol_;
    waiting_place_ = place_;
  }
  replay_ = std::move(replay);
}

Symbol SymbolReader::scan(ReadingMode mode) {
  for (;;) {
    // Taken afresh on every pass, so that it marks the symbol returned and not a comment or line
    // end skipped before it.
    start_ = {line_.position(), brackets_.depth()};
    const Code code = mode == ReadingMode::format ? next_format_symbol(line_, lexer_, c_.reporter)
                                                  : lexer_.next_symbol();
    if (const std::optional<Symbol> symbol = translate(code, mode)) return *symbol;
  }
}

// Nothing for a code that the grammar does not see.
std::optional<Symbol> SymbolReader::translate(Code code, ReadingMode mode) {
  if (code < Code::co) return translate_bracket(code);
  switch (code) {
    case Code::end_of_line:
      if (!line_.next()) c_.reporter.abandon(Message::end_of_file);
      return std::nullopt;
    case Code::close_brace: c_.reporter.report(Message::no_opening_comment); return std::nullopt;
    case Code::tag:
      tag_ = lexer_.tag();
      tag_place_ = line_.place();
      return Symbol::identifier;
    case Code::mantissa:
      waiting_ = Symbol::exponent;
      waiting_place_ = line_.place();
      return Symbol::integer;
    case Code::colon:
      // symbol_ is still the symbol before the colon here, since read_symbol stores the new one
      // only when scan returns.
      return mode == ReadingMode::unit && symbol_ != Symbol::bold_void ? Symbol::bound_colon
                                                                       : Symbol::colon;
    default: break;  // Comments, words and the other symbols, below.
  }
  if (is_comment_mark(code)) {
    skip_comment(code);
    return std::nullopt;
  }
  const bool is_word =
      code == Code::unknown_word || code == Code::unknown_operator || operator_of(code).has_value();
  return is_word && mode != ReadingMode::format ? identify_word(code) : symbol_of(code);
}

std::optional<Symbol> SymbolReader::translate_bracket(Code code) {
  if (code >= Code::close_round)
    return brackets_.close(code) ? std::optional(Symbol::close) : std::nullopt;
  if (code >= Code::open_round) {
    brackets_.open(code);
    return Symbol::open;
  }
  choice_word_ = code;
  if (code == Code::elif || code == Code::ouse) {
    choice_word_ = code == Code::elif ? Code::else_ : Code::out;
    waiting_ = Symbol::nested_choice;
    waiting_place_ = line_.place();
  }
  return Symbol::choice;
}

// A comment ends with the mark that began it. Braces nest, inside any comment.
void SymbolReader::skip_comment(Code opener) {
  // In a comment opened by CO, the text { co } has the count at 1 when its co passes, so that one
  // does not end the comment; the next co behind the brace does.
  std::size_t braces = opener == Code::open_brace ? 1 : 0;
  for (;;) {
    const Code code = next_comment_symbol();
    if (code == Code::open_brace) {
      ++braces;
    } else if (code == Code::close_brace && braces == 0) {
      c_.reporter.report(Message::comment_mismatch);
    } else if (code == Code::close_brace) {
      if (--braces == 0 && opener == Code::open_brace) return;
    } else if (code == opener && braces == 0) {
      return;
    }
  }
}

// The next comment mark. Only what might be one is scanned, so prose draws no diagnostics.
Code SymbolReader::next_comment_symbol() {
  for (;;) {
    const CharClass char_class = line_.read().char_class;
    if (line_.at_end()) {
      if (!line_.next()) c_.reporter.abandon(Message::end_of_file_in_comment);
    } else if (char_class >= CharClass::bold_letter) {
      const std::size_t behind_first = line_.position();
      line_.unread();
      const Code code = lexer_.next_symbol(/*in_comment=*/true);
      if (is_comment_mark(code)) return code;
      // An apostrophe that seemed to close a word may be the one that opens the next.
      if (char_class == CharClass::quote_strop) line_.go_back_to(behind_first);
    }
  }
}

Symbol SymbolReader::identify_word(Code code) {
  OperatorSymbol& op = word_.op;
  op = {.name = lexer_.word(), .is_word = lexer_.word_is_bold(), .standard = operator_of(code)};
  // The local table comes before the standard operators, so a local declaration can redefine one,
  // while a standard operator hides a global word of the same name.
  word_.entry = c_.scopes.local.bold_words.find(op.name);
  if (!word_.entry) {
    if (op.standard) return priority_symbol(standard_priority(*op.standard));
    word_.entry = find_global_word();
    if (!word_.entry) return Symbol::new_word;
    op.from_library = true;
  }
  if (const Operator* declared = word_.entry->as_operator()) {
    op.versions = declared->versions;
    return priority_symbol(declared->priority);
  }
  return word_.entry->as_mode() ? Symbol::indication : Symbol::unknown_word;
}

BoldWord* SymbolReader::find_global_word() {
  if (word_search_ == WordSearch::local) return nullptr;
  const std::string& name = word_.op.name;
  NameTable<BoldWord>& words = c_.scopes.global.bold_words;
  if (BoldWord* known = words.find(name); known || word_search_ == WordSearch::global) return known;

  search_used_modules(c_, name,
                      word_.op.is_word ? SoughtName::bold_word : SoughtName::compound_operator);
  if (BoldWord* imported = words.find(name)) return imported;

  c_.reporter.report(Message::symbol_not_recognised, name);
  c_.reporter.suppress();
  // Entering the name makes the next search stop at the first find, so a missing word is reported
  // once.
  return &words.enter(c_.scopes.make(BoldWord{name}));
}

}  // namespace vantel::frontend
