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

  // Each action of unit_actions.def, with the function that performs it.
  static const ActionTable<UnitParser> actions_;

  void perform(UnitAction action) { (this->*actions_[static_cast<std::size_t>(action)])(); }
  void nothing() {}  // A landmark of the grammar that asks for nothing.
  [[noreturn]] void not_mine() { p_.lost(); }
  UnitValue& top() { return p_.top(values_); }
  // A value is put on the stack once the symbol after it has been read.
  SourcePlace here() const { return p_.reader.place(); }
  void push(Mode mode, ClauseFlags flags = {}) {
    values_.push_back({.mode = mode, .flags = flags, .end = p_.reader.previous_place()});
  }

  // unit_parser.cpp
  void begin();
  void raise_stream();
  void leading_declarer();
  void take_declarer();
  void no_declarer();
  void declaration();
  void end_phrase();
  void end_coerced();
  void end_choice();
  void end_format();
  void end_unit();
  void identifier();
  void jump();
  void heap();
  void generator();
  void void_clause();
  void format_text();
  void routine_text() { read_routine_text(fault_mode); }
  void void_routine_text() { read_routine_text(void_mode); }
  void typed_routine_text();
  void read_routine_text(Mode result);
  void routine_body();
  void monadic_operator();
  void dyadic_operator();
  void unknown_operator();
  void formula();

  // denotations.cpp
  void constant();
  void boolean();
  void nil();
  void skip();
  void empty();
  void vacuum();
  void load_constant(Mode mode, const Imperative& load);
  void first_piece();
  void next_piece();
  void last_piece();
  void string_end();
  void number_begin();
  void no_integral_part();
  void point() { continue_real('.'); }
  void exponent() { continue_real('+'); }
  void continue_real(char mark);
  void exponent_sign();
  void number_end();
  bool is_negated(Mode mode) const;
  void alien();
  void code_begin();
  void code_operand();
  void code_end();

  // enclosed_clauses.cpp
  void serial_clause();
  void closed_clause();
  void enclosed_end();
  void in_word() { check_choice_word(Code::then, Code::in); }
  void out_word() { check_choice_word(Code::else_, Code::out); }
  void check_choice_word(Code after_if, Code after_case);
  void enquiry();
  ClausePart choice_kind(Mode enquiry);
  void then_part() { add_part(ClausePart::then); }
  void else_part() { add_part(ClausePart::else_); }
  void out_part() { add_part(ClausePart::out); }
  void conformity_out() { add_part(ClausePart::conformity_out); }
  void add_part(ClausePart kind);
  void first_case() { add_case(ClausePart::in); }
  void next_case() { add_case(ClausePart::in_comma); }
  void first_conformity() { add_case(ClausePart::conformity_in); }
  void next_conformity() { add_case(ClausePart::choice_comma); }
  void add_case(ClausePart kind);
  void ouse();
  void nested_choice();
  void choice_end();
  void element();
  void collateral_end();
  bool last_is_unit() const;

  // applications.cpp
  void call_begin();
  void argument();
  void call_end();
  void cast_begin();
  void cast_end();
  void void_cast();
  void destination();
  void source();
  void selector();
  void selection();
  Mode select_field(const UnitValue& structure, const Selector& selector);
  void indexer_begin();
  void take_index();
  void subscript();
  void lower_bound() { trimmer_part(TrimPart::lower); }
  void upper_bound() { trimmer_part(TrimPart::upper); }
  void at() { trimmer_part(TrimPart::at); }
  void trimmer_part(TrimPart part);
  void trimmer_colon();
  void trimmer_end();
  void indexer_end();
  Mode indexed_mode(Mode indexed, const Indexer& indexer);

  Parser& p_;
  Compilation& c_;
  const Mode target_;
  const Nesting nesting_;
  std::optional<Phrase> phrase_;  // Once it is read, the driver ends.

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
