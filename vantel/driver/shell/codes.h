// How imperatives are coded in the SHELL, the byte streams between the front end and the code
// generator. Each begins with a code, which the option -stream shows. Its operands follow: an int
// is four bytes, the lowest first, and a text is a length byte and that many characters.
#pragma once

namespace vantel {

// A code that ends in "_base" stands for a range, and has a small operand added to it.
// clang-format off
enum class Code {
  // Directives, which the reader obeys on its way to the next imperative.
  next_stream = 1,
  previous_stream = 2,
  line = 10,                 // line, file, character

  separator_base = 16,       // + kind; mode, flags, param
  terminator_base = 32,      // + kind; mode, flags, param
  semi_base = 48,            // + four of its flags
  load_bool_base = 65,       // + value
  load_nse_base = 66,        // + value, which is never 0
  load_code = 70,            // mode, parameters, pieces
  load_label = 74,           // label
  load_alien = 75,           // mode, pieces
  load_char = 76,            // pieces
  load_string = 77,          // mode, pieces
  load_negative_decno = 78,  // decno
  load_decno = 80,           // decno
  load_number_base = 90,     // + mode; text
  piece = 112,               // text
  last_piece = 113,          // text
  oper_base = 128,           // + operation; mode, param
  union_choice = 193,             // mode, flags, member
  label_declaration = 194,   // label, name
  label_alias = 195,         // label, alias
  label_setting = 196,       // label
  routine = 197,             // mode, flags, decno, lifetime, name
  voiding = 202,
  extern_module = 204,       // number, spec count, name, three unique names, one for each spec
  warn_base = 208,           // + warning
  transiddec_base = 224,     // + type; mode, decno, name
  starter_base = 240,        // + kind; mode, flags, param
};
// clang-format on

template <class Operand>
constexpr Code operator+(Code base, Operand operand) {
  return static_cast<Code>(static_cast<int>(base) + static_cast<int>(operand));
}

constexpr int operator-(Code code, Code base) {
  return static_cast<int>(code) - static_cast<int>(base);
}

// The flags that a semicolon keeps: dontpull, dyproc, dyvardec and dydec.
inline constexpr int semi_flags_shift = 11;
inline constexpr int semi_flags_mask = 0xf;

}  // namespace vantel
