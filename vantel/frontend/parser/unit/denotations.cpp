// Denotations, and the C texts of ALIEN and CODE. A text is put in pieces, one for each string that
// the source writes. The mode of a string goes first but depends on all of them, so there the
// pieces are written one stream up.
#include "vantel/frontend/coercion/finalise.h"
#include "vantel/frontend/parser/unit/unit_parser.h"

namespace vantel::frontend {
namespace {

Family family_of_number(const std::string& text) {
  if (text.starts_with(Denotation::real_letter)) return Family::real;
  return text.starts_with(Denotation::integer_letter) ? Family::integer : Family::bits;
}

}  // namespace

void UnitParser::constant(Mode mode, const Imperative& load) {
  constant_ = mode;
  c_.out.put(load);
}

void UnitParser::first_piece() {
  piece_ = {};
  string_length_ = 0;
  next_piece();
}

void UnitParser::next_piece() {
  piece_.more = true;
  if (!piece_.text.empty()) c_.out.put(piece_);
  const Denotation& string = p_.reader.denotation();
  piece_ = {false, string.radix, string.text};
  string_length_ += string.count;
}

void UnitParser::string_end() {
  constant_ =
      string_length_ == 1 ? char_mode : c_.modes.find_istruct_mode(char_mode, string_length_);
  c_.out.end_segment();
  c_.out.lower();
  c_.out.put(BeginString{constant_});
  c_.out.splice_segment();
}

void UnitParser::continue_real(char mark) {
  Denotation& number = p_.reader.denotation();
  number.text.replace(0, 1, 1, Denotation::real_letter);
  number.text += mark;
  number.continues = true;
}

void UnitParser::exponent_sign() {
  if (!is_operator(p_.symbol())) return;
  const std::optional<StandardOperator> sign = p_.reader.word().op.standard;
  if (sign == StandardOperator::minus) {
    p_.reader.denotation().text.back() = '-';
  } else if (sign != StandardOperator::plus) {
    c_.reporter.report(Message::illegal_exponent);
  }
}

void UnitParser::number_end() {
  Denotation& number = p_.reader.denotation();
  number.continues = false;
  const Mode mode = mode_of(family_of_number(number.text), declarer_.length);
  constant(mode, LoadNumber{mode, number.text});
}

void UnitParser::alien() {
  push(target_);
  c_.out.put(BeginAlien{target_});
}

// An operand is taken as it is; but one in brackets has still to be fetched from its stream.
void UnitParser::code_operand() {
  VALUENODE operand = p_.pop(values_);
  // Whatever is no identifier will be refused, and VOID suits even a value without a mode.
  const bool modeless = operand.mode == skip_mode || operand.mode == nil_mode ||
                        operand.mode == jump_mode || operand.mode == vacuum_mode;
  if (operand.is_composite() || operand.flags.has(ClauseFlag::segment))
    coerce_collateral(c_, operand, operand.is_composite() || modeless ? void_mode : operand.mode);
  ++p_.top(code_inserts_).operands;
}

void UnitParser::code_end() {
  const CodeInsert insert = p_.pop(code_inserts_);
  c_.out.put(BeginCode{insert.result, insert.operands});
  push(insert.result);
}

}  // namespace vantel::frontend
