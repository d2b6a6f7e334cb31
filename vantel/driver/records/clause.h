// How clauses are marked in the stream of imperatives: a starter, the parts with a separator
// between each two, and a terminator, each carrying what is known of the clause at that point.
#pragma once

#include "vantel/driver/records/flag_set.h"
#include "vantel/driver/records/mode.h"

namespace vantel {

enum class ClauseFlag {
  segment = 1 << 0,     // The value's code waits on the next stream.
  novoidcall = 1 << 1,  // A procedure that is this value is voided without being called.
  prio = 1 << 2,
  exit = 1 << 3,
  semi = 1 << 4,
  heap = 1 << 5,
  dec = 1 << 6,
  vardec = 1 << 7,
  compgen = 1 << 8,  // Made by the compiler, not written in the source.
  elifouse = 1 << 9,
  lab = 1 << 10,
  dontpull = 1 << 11,
  dyproc = 1 << 12,
  dyvardec = 1 << 13,
  dydec = 1 << 14,
  genproc = 1 << 15,
  locgen = 1 << 16,
  locdydec = 1 << 17,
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
  caseu,
  begin,
  then,
  in,
  inu,
  ic_comma,
  cc_comma,
  exit,
  out,
  outu,
  else_,
  fi,
  esac,
  esacu,
  end,
  coll_begin,
  coll_comma,
  for_,
  while_,
  coll_end,
  forall,
  od,
  semi,
  routine_end = 27,
  uchoice,
  do_,
  finish,
};

// The same marks, sorted for the code generator.
enum class StarterKind { routine = -1, decs, if_, case_, caseu, begin, coll_begin, for_, forall };

// clang-format off
enum class SeparatorKind {
  then = 1, in, inu, ic_comma, cc_comma, exit, out, outu, else_, coll_comma, semi, do_, while_,
};
// clang-format on

enum class TerminatorKind { fi = 1, esac, esacu, end, coll_end, od, routine_end, finish, opt_bool };

}  // namespace vantel
