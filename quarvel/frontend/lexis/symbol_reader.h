// Turns the lexer's codes into the grammar's symbols: it reads lines, skips comments, matches
// brackets, and looks up every bold word and operator, since the grammar must know a mode from an
// operator and an operator's priority. That is why these are declared before they are used.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "quarvel/frontend/lexis/brackets.h"
#include "quarvel/frontend/lexis/lexer.h"
#include "quarvel/frontend/operators/formula.h"

namespace vantel::frontend {

enum class ReadingMode {
  ordinary,
  unit,    // A colon is a bound_colon, unless it follows VOID.
  phrase,  // An identifier with a colon behind it is a label.
  format,
};

// How far a bold word is sought before it counts as a new_word.
enum class WordSearch {
  local,    // The word is about to be declared.
  global,   // It may be about to be declared.
  library,  // It must be found, or is reported.
};

// The last bold word or operator symbol that is no reserved word of the grammar.
struct Word {
  OperatorSymbol op;  // Holds the name of a word of any kind.
  BoldWord* entry = nullptr;
};

// A symbol that is to be read a second time.
struct ReplayedSymbol {
  Symbol symbol;
  std::string tag = {};
  SourcePlace place = {};  // Where it ends; a symbol that the text does not hold has none.
};

class SymbolReader {
 public:
  explicit SymbolReader(Compilation& c);
  SymbolReader(const SymbolReader&) = delete;

  Symbol symbol() const { return symbol_; }
  void read_symbol(ReadingMode mode);

  // Where the current symbol ends, and where the one before it ended: the end of whatever phrase
  // the current symbol follows. A symbol that the parser puts in stands where the one before ended.
  SourcePlace place() const { return place_; }
  SourcePlace previous_place() const { return previous_place_; }

  // What came with the last symbol of its kind.
  const std::string& tag() const { return tag_; }
  SourcePlace tag_place() const { return tag_place_; }
  const Word& word() const { return word_; }
  Code choice_word() const { return choice_word_; }
  Denotation& denotation() { return lexer_.denotation(); }

  // Makes the current symbol a label if it is an identifier with a colon behind it.
  void recognise_label();

  // These change the current symbol. After `insert` and `interpose` the old one is read next; an
  // interposed symbol is the parser's note to itself, and does not count as having been read.
  void replace(Symbol symbol) { symbol_ = symbol; }
  void insert(Symbol symbol);
  void interpose(Symbol symbol);

  // Makes the current symbol unread, and has `replay` read before it.
  void give_back(std::deque<ReplayedSymbol> replay);

  void set_word_search(WordSearch search) { word_search_ = search; }

  SourceLine& line() { return line_; }
  Brackets& brackets() { return brackets_; }

 private:
  // Where the current symbol began, if it was scanned from the line.
  struct Start {
    std::size_t position;
    int bracket_depth;
  };

  Symbol scan(ReadingMode mode);
  std::optional<Symbol> translate(Code code, ReadingMode mode);
  std::optional<Symbol> translate_bracket(Code code);
  void skip_comment(Code opener);
  Code next_comment_symbol();
  Symbol identify_word(Code code);
  BoldWord* find_global_word();

  Compilation& c_;
  SourceLine line_;
  Lexer lexer_;
  Brackets brackets_;
  WordSearch word_search_ = WordSearch::library;

  Symbol symbol_ = Symbol::none;
  SourcePlace place_;
  SourcePlace previous_place_;
  std::optional<Start> start_;
  std::string tag_;
  SourcePlace tag_place_;
  Word word_;
  Code choice_word_ = Code::bar;

  // Are read in this order, before anything more is scanned.
  std::optional<Symbol> displaced_;
  std::deque<ReplayedSymbol> replay_;
  std::optional<Symbol> waiting_;
  SourcePlace waiting_place_;
};

}  // namespace vantel::frontend
