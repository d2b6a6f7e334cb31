// Denotations, and the C texts of ALIEN and CODE. A text is put in pieces, one for each string that
// the source writes. The mode of a string goes first but depends on all of them, so there the
// pieces are written one stream up.
//
// A number must fit its mode, since C would quietly cut it down or make it infinite. The one
// exception is the integer one beyond the largest, which a monadic minus makes the least.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "quarvel/frontend/coercion/coerce.h"
#include "quarvel/frontend/coercion/finalise.h"
#include "quarvel/frontend/parser/unit/unit_parser.h"

namespace vantel::frontend {
namespace {

Family family_of_number(const std::string& text) {
  if (text.starts_with(Denotation::real_letter)) return Family::real;
  return text.starts_with(Denotation::integer_letter) ? Family::integer : Family::bits;
}

// How many times LONG (above 0) or SHORT (below) the mode of this length is, whichever of the two
// words raises the length.
int size_of(int length, LengthNaming naming) {
  return naming == LengthNaming::long_raises ? length : -length;
}

constexpr int long_bits = 64;

// Of an INT and a BITS. LONG LONG is the same size as LONG.
int bits_of(int size) {
  constexpr int plain_bits = 32, short_bits = 16, short_short_bits = 8;
  if (size == 0) return plain_bits;
  if (size > 0) return long_bits;
  return size == -1 ? short_bits : short_short_bits;
}

// Nothing when not even 64 bits hold it.
std::optional<std::uint64_t> digits_value(std::string_view digits, int radix) {
  std::uint64_t value = 0;
  const auto outcome = std::from_chars(digits.data(), digits.data() + digits.size(), value, radix);
  if (outcome.ec == std::errc::result_out_of_range) return std::nullopt;
  return value;
}

bool fits_integer(std::string_view digits, int size, bool negated) {
  constexpr int decimal = 10;
  const std::optional<std::uint64_t> value = digits_value(digits, decimal);
  const std::uint64_t largest = (std::uint64_t{1} << (bits_of(size) - 1)) - 1;
  return value && (*value <= largest || (negated && *value == largest + 1));
}

bool fits_bits(char radix_letter, std::string_view digits, int size) {
  constexpr std::string_view radix_letters = "248g";  // Each at its bits per digit, less one.
  const std::size_t place = radix_letters.find(radix_letter);
  if (place == std::string_view::npos) return true;  // A radix that has been reported.
  const std::optional<std::uint64_t> value = digits_value(digits, 2 << place);
  const int bits = bits_of(size);
  return value && (bits == long_bits || *value >> bits == 0);
}

// The text has "." before the fraction, and "+" or "-" before the exponent. What is too large for
// the C type of its size becomes infinite there.
bool fits_real(std::string_view text, int size) {
  std::string c_text(text);
  if (const std::size_t sign = c_text.find_first_of("+-"); sign != std::string::npos)
    c_text.insert(sign, 1, 'e');
  if (size > 0) return std::isfinite(std::strtold(c_text.c_str(), nullptr));
  if (size < 0) return std::isfinite(std::strtof(c_text.c_str(), nullptr));
  return std::isfinite(std::strtod(c_text.c_str(), nullptr));
}

// Nothing if the number fits its mode.
std::optional<Message> misfit(std::string_view text, Family family, int size, bool negated) {
  if (text.empty()) return std::nullopt;  // What went wrong has been reported.
  const std::string_view digits = text.substr(1);
  switch (family) {
    case Family::integer:
      if (!fits_integer(digits, size, negated)) return Message::int_too_big;
      break;
    case Family::bits:
      if (!fits_bits(text.front(), digits, size)) return Message::bits_too_big;
      break;
    case Family::real:
      if (!fits_real(digits, size)) return Message::real_too_big;
      break;
    case Family::complex: break;
  }
  return std::nullopt;
}

}  // namespace

// Whether the number is the operand of the standard monadic minus, with nothing between them. A
// minus that the program declares takes the number first if the number fits its operand.
bool UnitParser::is_negated(Mode mode) const {
  if (operators_.empty() || operators_.back().dyadic) return false;
  const OperatorSymbol& op = operators_.back().symbol;
  if (op.standard != StandardOperator::minus) return false;
  for (const OperatorVersion* version = op.versions; version; version = version->next)
    if (version->left == no_mode && can_coerce(c_, mode, version->right, Strength::firm))
      return false;
  return true;
}

void UnitParser::constant() { push(constant_); }

void UnitParser::boolean() { load_constant(bool_mode, LoadBool{p_.at(Symbol::bold_true)}); }

void UnitParser::nil() { load_constant(nil_mode, LoadSpecial{SpecialValue::nil}); }

void UnitParser::skip() { load_constant(skip_mode, LoadSpecial{SpecialValue::skip}); }

void UnitParser::empty() { load_constant(void_mode, LoadSpecial{SpecialValue::empty}); }

void UnitParser::vacuum() { load_constant(vacuum_mode, LoadSpecial{SpecialValue::empty}); }

void UnitParser::load_constant(Mode mode, const Imperative& load) {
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

void UnitParser::last_piece() { c_.out.put(piece_); }

void UnitParser::string_end() {
  constant_ =
      string_length_ == 1 ? char_mode : c_.modes.find_istruct_mode(char_mode, string_length_);
  c_.out.end_segment();
  c_.out.lower();
  c_.out.put(BeginString{constant_});
  c_.out.splice_segment();
}

// Size words before a number have been read as if they began a declarer.
void UnitParser::number_begin() { declarer_.length = std::exchange(p_.ahead_length, 0); }

void UnitParser::no_integral_part() { p_.reader.denotation().text = Denotation::real_letter; }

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
  const Family family = family_of_number(number.text);
  const Mode mode = mode_of(family, declarer_.length);
  const int size = size_of(declarer_.length, c_.services.length_naming);
  if (const std::optional<Message> refusal = misfit(number.text, family, size, is_negated(mode)))
    c_.reporter.report_at(number.place, *refusal);
  load_constant(mode, LoadNumber{mode, number.text});
}

void UnitParser::alien() {
  push(target_);
  c_.out.put(BeginAlien{target_});
}

// An operand is taken as it is; but one in brackets has still to be fetched from its stream.
void UnitParser::code_begin() { code_inserts_.push_back({declarer_.shape.mode}); }

void UnitParser::code_operand() {
  UnitValue operand = p_.pop(values_);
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
