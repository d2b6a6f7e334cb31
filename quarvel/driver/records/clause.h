// How clauses are marked in the stream of imperatives: a starter, the parts with a separator
// between each two, and a terminator, each carrying what is known of the clause at that point.
#pragma once

#include "quarvel/driver/records/flag_set.h"
#include "quarvel/driver/records/mode.h"

namespace vantel {

// Set by the front end. Of these the code generator reads only `declares` and `made_by_translator`;
// the others travel to the listings. Four of them, from `holds_rows` on, also travel in the code of
// a semicolon.
enum class ClauseFlag {
  segment = 1 << 0,               // The value's code waits on the next stream.
  uncalled_when_voided = 1 << 1,  // A procedure that is this value is voided without being called.
  priority_declared = 1 << 2,     // The range declares a PRIO.
  exit = 1 << 3,                  // The clause has an EXIT.
  sequenced = 1 << 4,             // The serial clause has more than one phrase.
  outlives_unit = 1 << 5,
  declares = 1 << 6,
  declares_variable = 1 << 7,
  made_by_translator = 1 << 8,  // Made by the compiler, not written in the source.
  nested_choice = 1 << 9,       // ELIF or OUSE: the choice is the ELSE or OUT part of another.
  labelled = 1 << 10,
  holds_rows = 1 << 11,  // Rows in the value: the range's storage must stay.
  calls_row_result = 1 << 12,
  rows_of_variables = 1 << 13,     // The value may hold rows of the range's variables,
  rows_of_declarations = 1 << 14,  // or of its other declarations.
  generator_routine = 1 << 15,
  local_generator = 1 << 16,        // A LOC generator in the range.
  local_row_declaration = 1 << 17,  // A LOC row whose bounds are computed is declared in the range.
};
template <>
inline constexpr bool is_flag<ClauseFlag> = true;
using ClauseFlags = FlagSet<ClauseFlag>;

// Which parts of a FOR loop are written. Travels in place of the flags of its starter.
enum class LoopPart { identifier = 1, from = 2, by = 4, to = 8 };
template <>
inline constexpr bool is_flag<LoopPart> = true;
using LoopShape = FlagSet<LoopPart>;

// The mode of a clause or of one of its parts. It travels as a number whose sign tells whether the
// value is also that of the surrounding clause, which then needs no place of its own.
struct ClauseMode {
  Mode mode;
  bool of_surrounding_clause = false;

  constexpr ClauseMode(Mode mode = no_mode, bool of_surrounding_clause = false)
      : mode(mode), of_surrounding_clause(of_surrounding_clause) {}

  static constexpr ClauseMode from_number(int n) { return {Mode(n < 0 ? -n : n), n < 0}; }
  constexpr int number() const { return of_surrounding_clause ? -mode.number() : mode.number(); }

  friend constexpr bool operator==(ClauseMode, ClauseMode) = default;
};

// The marks as the front end names them.
enum class ClausePart {
  if_ = 1,
  case_,
  conformity_case,
  begin,
  then,
  in,
  conformity_in,
  in_comma,
  choice_comma,
  exit,
  out,
  conformity_out,
  else_,
  fi,
  esac,
  conformity_esac,
  end,
  collateral_begin,
  collateral_comma,
  for_,
  while_,
  collateral_end,
  forall,
  od,
  semi,
  routine_end = 27,
  union_choice,
  do_,
  finish,
};

// The same marks, sorted for the code generator.
enum class StarterKind {
  routine = -1,
  decs,
  if_,
  case_,
  conformity_case,
  begin,
  collateral_begin,
  for_,
  forall
};

// clang-format off
enum class SeparatorKind {
  then = 1, in, conformity_in, in_comma, choice_comma, exit, out, conformity_out, else_, collateral_comma, semi, do_, while_,
};
// clang-format on

enum class TerminatorKind {
  fi = 1,
  esac,
  conformity_esac,
  end,
  collateral_end,
  od,
  routine_end,
  finish,
  andth_orel_end
};

}  // namespace vantel
