// How imperatives are coded in the imperative streams, the byte streams between the front end and
// the code generator. Each begins with a code, which the option -stream shows. Its operands follow,
// as the code's Layout below says: an int is four bytes, the lowest first, and a text is a length
// byte and that many characters.
#pragma once

#include <string>
#include <tuple>
#include <type_traits>

#include "quarvel/driver/records/imperative.h"

namespace vantel {

// A code that ends in "_base" stands for a range, and has a small operand added to it.
// clang-format off
enum class Code {
  // Directives, which the reader obeys on its way to the next imperative.
  next_stream = 1,
  previous_stream = 2,
  line = 10,

  separator_base = 16,
  terminator_base = 32,
  semi_base = 48,
  load_bool_base = 65,
  load_special_base = 66,        // + a value, which is never 0
  load_code = 70,
  load_label = 74,
  load_alien = 75,
  load_char = 76,
  load_string = 77,
  load_negative_declared = 78,
  load_declared = 80,
  load_number_base = 90,
  piece = 112,
  last_piece = 113,
  operation_base = 128,
  union_choice = 193,
  label_declaration = 194,
  label_alias = 195,
  label_setting = 196,
  routine = 197,
  voiding = 202,
  extern_module = 204,
  warn_base = 208,
  transiddec_base = 224,
  starter_base = 240,
};
// clang-format on

constexpr int operator-(Code code, Code base) {
  return static_cast<int>(code) - static_cast<int>(base);
}

// The operands of a code, in the order they travel.
template <class... Types>
struct Operands {
  static constexpr bool is_range = false;
  using Tuple = std::tuple<Types...>;
  using Written = Tuple;
};

// The operands of each code of a range, and what is added to its base.
template <class Added_, class... Types>
struct RangeOperands : Operands<Types...> {
  static constexpr bool is_range = true;
  using Added = Added_;
  using Written = std::tuple<Added, Types...>;
};

// Every code has a Layout, and a range has one for its base. The writer puts and the reader reads
// exactly these types, in this order.
template <Code>
struct Layout;

// clang-format off
template <> struct Layout<Code::next_stream> : Operands<> {};
template <> struct Layout<Code::previous_stream> : Operands<> {};
template <> struct Layout<Code::line> : Operands<int, int, int> {};  // line, file, character

// The marks of a clause carry its mode, flags and param; a semicolon carries only four of its
// flags, added to its base.
template <> struct Layout<Code::starter_base>
    : RangeOperands<StarterKind, ClauseMode, ClauseFlags, int> {};
template <> struct Layout<Code::separator_base>
    : RangeOperands<SeparatorKind, ClauseMode, ClauseFlags, int> {};
template <> struct Layout<Code::terminator_base>
    : RangeOperands<TerminatorKind, ClauseMode, ClauseFlags, int> {};
template <> struct Layout<Code::semi_base> : RangeOperands<int> {};
template <> struct Layout<Code::union_choice> : Operands<Mode, ClauseFlags, int> {};  // member

template <> struct Layout<Code::load_bool_base> : RangeOperands<bool> {};
template <> struct Layout<Code::load_special_base> : RangeOperands<SpecialValue> {};
// The text of these four follows in pieces, each a code of its own.
template <> struct Layout<Code::load_code> : Operands<Mode, int> {};  // parameters
template <> struct Layout<Code::load_alien> : Operands<Mode> {};
template <> struct Layout<Code::load_char> : Operands<> {};
template <> struct Layout<Code::load_string> : Operands<Mode> {};
template <> struct Layout<Code::load_label> : Operands<int> {};
template <> struct Layout<Code::load_negative_declared> : Operands<DeclarationNumber> {};
template <> struct Layout<Code::load_declared> : Operands<DeclarationNumber> {};
template <> struct Layout<Code::load_number_base> : RangeOperands<Mode, std::string> {};
template <> struct Layout<Code::piece> : Operands<std::string> {};
template <> struct Layout<Code::last_piece> : Operands<std::string> {};

template <> struct Layout<Code::operation_base> : RangeOperands<TreeOp, Mode, int> {};  // param
template <> struct Layout<Code::voiding> : Operands<> {};
template <> struct Layout<Code::warn_base> : RangeOperands<Warning> {};

template <> struct Layout<Code::label_declaration> : Operands<int, std::string> {};  // label, name
template <> struct Layout<Code::label_alias> : Operands<int, int> {};                // label, alias
template <> struct Layout<Code::label_setting> : Operands<int> {};                   // label

template <> struct Layout<Code::routine>  // mode, flags, declaration number, lifetime, name
    : Operands<Mode, RoutineFlags, DeclarationNumber, DeclarationNumber, std::string> {};
template <> struct Layout<Code::transiddec_base>  // mode, declaration number, name
    : RangeOperands<DeclarationType, Mode, DeclarationNumber, std::string> {};
// Number, spec count, name, and the three unique names; then the unique name of each spec, which
// is as many texts as the count says.
template <> struct Layout<Code::extern_module>
    : Operands<int, int, std::string, std::string, std::string, std::string> {};
// clang-format on

// How an operand that is not a text travels: as an int.
template <class Operand>
struct IntForm;

template <>
struct IntForm<int> {
  static constexpr int to_int(int value) { return value; }
  static constexpr int from_int(int value) { return value; }
};

template <>
struct IntForm<bool> {
  static constexpr int to_int(bool value) { return value; }
  static constexpr bool from_int(int value) { return value != 0; }
};

template <class Enum>
requires std::is_enum_v<Enum>
struct IntForm<Enum> {
  static constexpr int to_int(Enum value) { return static_cast<int>(value); }
  static constexpr Enum from_int(int value) { return static_cast<Enum>(value); }
};

template <>
struct IntForm<Mode> {
  static constexpr int to_int(Mode mode) { return mode.number(); }
  static constexpr Mode from_int(int number) { return Mode(number); }
};

template <>
struct IntForm<ClauseMode> {
  static constexpr int to_int(ClauseMode mode) { return mode.number(); }
  static constexpr ClauseMode from_int(int number) { return ClauseMode::from_number(number); }
};

template <class Flag>
struct IntForm<FlagSet<Flag>> {
  static constexpr int to_int(FlagSet<Flag> flags) { return static_cast<int>(flags.bits()); }
  static constexpr FlagSet<Flag> from_int(int bits) { return FlagSet<Flag>::from_bits(bits); }
};

// The code of the member `added` of the range `base`.
template <Code base>
constexpr Code code_in(typename Layout<base>::Added added) {
  using Form = IntForm<typename Layout<base>::Added>;
  return static_cast<Code>(static_cast<int>(base) + Form::to_int(added));
}

// The flags that a semicolon keeps.
inline constexpr int semi_flags_shift = 11;
inline constexpr int semi_flags_mask = 0xf;
static_assert((ClauseFlag::holds_rows | ClauseFlag::calls_row_result |
               ClauseFlag::rows_of_variables | ClauseFlag::rows_of_declarations)
                  .bits() == semi_flags_mask << semi_flags_shift);

}  // namespace vantel
