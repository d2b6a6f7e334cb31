// The symbols that the grammar tests. Most are read from the source; the drivers make the rest, to
// steer the grammar by what they know and it cannot.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace vantel::frontend {

// clang-format off
enum class Symbol : std::uint8_t {
  none,
  op1, op2, op3, op4, op5, op6, op7, op8, op9,  // An operator, by its priority.
  colon, semicolon, bold_alien, bold_keep,
  unknown_word,  // A bold word that has been reported as undeclared.
  bold_go, bold_of,
  choice,        // THEN, IN, ELSE, OUT or a bar.
  string, bold_true, bold_false, bold_nil, bold_skip, bold_exit,
  open, close,   // Round brackets, BEGIN and END, IF and FI, CASE and ESAC.
  bold_goto, label, comma, replicator, point, bold_flex, identifier,
  bold_void, bold_bool, bold_char, bold_format, bold_bits, bold_int, bold_real, bold_compl,
  bold_ref, bold_union, bold_struct, bold_proc, bold_od, integer,
  bold_do, bold_for, bold_from, bold_by, bold_to, bold_while, letter_w, bold_at, raising_size,
  new_word,      // A bold word in a place where it may be declared.
  bold_loc, indication, sub, dollar, bus, bold_code, becomes,
  bold_vector, bold_mode, bold_prio, bold_op,
  list_comma,    // A comma after which a declaration goes on.
  bold_straight, bold_forall,
  routine_open,  // The bracket of a routine text's parameters.
  lowering_size,
  bound_colon,   // A colon inside a unit.
  bold_finish, exponent, new_operator, radix_number,
  bold_heap, bold_program, bold_decs, bold_compose, bold_context, bold_use, bold_here,
  used_module,
  restart_phrase, restart_format,  // Recovery starts afresh behind these.
  identity_relator, bold_empty,
  undecided_open,     // A bracket that the look-ahead has still to judge.
  analysed_declarer,  // Stands for a declarer that the look-ahead has read.
  bold_biop,
  choice_in_range,    // A choice word after an enquiry that declares something.
  bold_xtype, bold_ytype,

  // Inside a choice clause. ELIF and OUSE read as "|:", a choice word and a colon.
  bool_choice = op1, int_choice = op2, union_choice = op3,
  nested_choice = bound_colon, any_nested_choice = replicator,

  // Inside a format text.
  radix = bold_true, plus, minus,
  letter_a = bold_flex, letter_b, letter_c, letter_d, letter_e, letter_f, letter_g, letter_h,
  letter_i, letter_j, letter_k, letter_l, letter_m, letter_n, letter_o, letter_p, letter_q,
  letter_r, letter_s, letter_t, letter_u, letter_v,
  letter_x = bold_at, letter_y, letter_z,
};
// clang-format on

inline constexpr int symbol_count = static_cast<int>(Symbol::bold_ytype) + 1;

constexpr bool is_operator(Symbol symbol) { return symbol >= Symbol::op1 && symbol <= Symbol::op9; }

class SymbolSet {
 public:
  constexpr SymbolSet(std::initializer_list<Symbol> members) {
    for (Symbol member : members) bytes_[byte(member)] |= bit(member);
  }

  constexpr bool has(Symbol symbol) const { return (bytes_[byte(symbol)] & bit(symbol)) != 0; }

  constexpr SymbolSet operator|(SymbolSet other) const {
    for (std::size_t i = 0; i < bytes_.size(); ++i) other.bytes_[i] |= bytes_[i];
    return other;
  }

  constexpr SymbolSet operator~() const {
    SymbolSet others = *this;
    for (std::uint8_t& bits : others.bytes_) bits = static_cast<std::uint8_t>(~bits);
    return others;
  }

 private:
  static constexpr std::size_t byte(Symbol symbol) { return static_cast<std::size_t>(symbol) / 8; }
  static constexpr std::uint8_t bit(Symbol symbol) { return 0x80 >> static_cast<int>(symbol) % 8; }

  std::array<std::uint8_t, symbol_count / 8> bytes_{};
};

}  // namespace vantel::frontend
