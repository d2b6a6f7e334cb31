// Units. Code is postfix, so each operand is put as it is read, and only its value waits on a
// stack for the operation that will coerce it. One driver reads a whole unit with its operands,
// arguments and subscripts; the inside of every enclosed clause is a range of its own.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "quarvel/frontend/coercion/value_node.h"
#include "quarvel/frontend/parser/parser.h"

namespace vantel::frontend {

// What has been read of a phrase when it turns out to be a declaration.
struct DeclarationStart {
  Declarer declarer;
  bool heap = false;
};

using Phrase = std::variant<UnitValue, DeclarationStart>;

Phrase parse_phrase(Parser& p);

// Where the grammar has the unit coerced, `target` is the mode.
UnitValue parse_unit(Parser& p, Mode target = fault_mode);

// The rest of a choice clause whose enquiry has been read by the range that is still open.
UnitValue parse_choice(Parser& p, UnitValue enquiry);

class UnitParser {
 public:
  UnitParser(Parser& p, Mode target, UnitValue last = {});

  Phrase run();

 private:
  struct Choice {
    Nesting nesting;  // Each ELIF makes the value one deeper.
    Mode enquiry;
    std::vector<UnitValue> parts;
  };

  struct Call {
    Mode procedure;
    Mode result;
    std::vector<Mode> formals;
    std::size_t arguments = 0;
  };

  struct Indexer {
    Nesting nesting;
    int subscripts = 0;
    int trimmers = 0;
    bool has_at = false;
    TrimShape trimmer;
  };

  struct Selector {
    std::string name;
    SourcePlace place;
  };

  struct CodeInsert {
    Mode result;
    int operands = 0;
  };

  // A formula that cannot be made is reported at its operator.
  struct PendingOperator {
    OperatorSymbol symbol;
    bool dyadic;
    SourcePlace place;
  };

  void perform(UnitAction action);
  UnitValue& top() { return p_.top(values_); }
  // A value is put on the stack once the symbol after it has been read.
  SourcePlace here() const { return p_.reader.place(); }
  void push(Mode mode, ClauseFlags flags = {}) {
    values_.push_back({.mode = mode, .flags = flags, .end = p_.reader.previous_place()});
  }

  // unit_parser.cpp
  void begin();
  void end_phrase();
  void end_coerced();
  void identifier();
  void jump();
  void generator();
  void routine_text(Mode result);
  void typed_routine_text();
  void routine_body();
  void formula();

  // denotations.cpp
  void constant(Mode mode, const Imperative& load);
  void first_piece();
  void next_piece();
  void string_end();
  void continue_real(char mark);
  void exponent_sign();
  void number_end();
  bool is_negated(Mode mode) const;
  void alien();
  void code_operand();
  void code_end();

  // enclosed_clauses.cpp
  void serial_clause();
  void closed_clause();
  void enclosed_end();
  void check_choice_word(Code after_if, Code after_case);
  void enquiry();
  ClausePart choice_kind(Mode enquiry);
  void add_part(ClausePart kind);
  void add_case(ClausePart kind);
  void ouse();
  void choice_end();
  void element();
  bool last_is_unit() const;

  // applications.cpp
  void call_begin();
  void argument();
  void call_end();
  void cast_begin();
  void cast_end();
  void destination();
  void source();
  void selection();
  Mode select_field(const UnitValue& structure, const Selector& selector);
  void indexer_begin();
  void take_index();
  void trimmer_part(TrimPart part);
  void trimmer_end();
  void indexer_end();
  Mode indexed_mode(Mode indexed, const Indexer& indexer);

  Parser& p_;
  Compilation& c_;
  const Mode target_;
  const Nesting nesting_;

  std::vector<UnitValue> values_;
  std::vector<PendingOperator> operators_;
  std::vector<Call> calls_;
  std::vector<Indexer> indexers_;
  std::vector<Nesting> assignations_;
  std::vector<Selector> selectors_;
  std::vector<CodeInsert> code_inserts_;

  Declarer declarer_;  // Of the cast, generator, code insert or declaration being read.
  bool heap_ = false;

  Mode constant_ = fault_mode;  // Of the denotation being read.
  TextPiece piece_ = {};        // Is put once it is known whether it is the last.
  int string_length_ = 0;

  UnitValue last_;  // Of the clause, or the part of one, that ended last.
  bool last_has_exit_ = false;
  Code closer_ = Code::close_round;  // That of the choice clause being read.
  std::vector<Choice> choices_;      // That clause, and one more for each ELIF or OUSE.
  std::vector<UnitValue> elements_;
};

}  // namespace vantel::frontend
