#include "quarvel/frontend/parser/recovery.h"

#include <span>

#include "quarvel/frontend/parser/format_parser.h"
#include "quarvel/frontend/parser/range/range_parser.h"

namespace vantel::frontend {
namespace {

using enum Symbol;

constexpr int max_restarts = 15;
constexpr int max_repairs_without_progress = 200;

// A repair that adds a symbol of its own suppresses diagnostics for that one too.
constexpr int quiet_after_insertion = 3;

struct Repairs {
  std::span<const Symbol> insertions;  // In the order in which they are tried.
  SymbolSet skipped;                   // After each of these the milder repairs get another chance.
  SymbolSet stops;                     // No fresh phrase can begin with one of these.
};

// clang-format off
constexpr Symbol phrase_insertions[] = {
    semicolon, identifier, bold_skip, unknown_word, open, comma, colon, bus, integer, bold_keep,
    new_word, label, bold_program};

constexpr Repairs phrase_repairs = {
    .insertions = phrase_insertions,
    .skipped = {colon, bold_alien, bold_keep, bold_of, choice, bold_exit, point, bold_at, new_word,
                becomes, bound_colon, bold_finish, exponent, new_operator, bold_heap, bold_program,
                none},
    .stops = {colon, semicolon, bold_of, choice, bold_exit, close, comma, bold_od, bold_at,
              new_word, bus, becomes, list_comma, bold_straight, bound_colon, bold_finish, exponent,
              new_operator, bold_program, bold_decs, bold_compose, bold_context, bold_use,
              bold_biop}};

constexpr Symbol format_insertions[] = {letter_l, comma, letter_z};

constexpr SymbolSet foreign_letters = {
    letter_j, letter_m, letter_o, letter_q, letter_r, letter_t, letter_u, letter_v, letter_w};

constexpr Repairs format_repairs = {
    .insertions = format_insertions,
    .skipped = {comma, letter_e, letter_i, letter_s},
    .stops = foreign_letters | SymbolSet{none, close, comma, letter_e, letter_i, dollar}};
// clang-format on

void skip_symbol(Parser& p, ReadingMode mode) {
  if (p.at(bold_finish)) p.c.reporter.abandon();
  p.c.reporter.suppress();
  p.reader.read_symbol(mode);
}

// Repairs can undo one another, as when a phrase and a format text each leave a symbol to the
// other.
void require_progress(Parser& p) {
  const std::size_t progress = p.reader.line().progress();
  if (progress > p.furthest_error) {
    p.furthest_error = progress;
    p.repairs_without_progress = 0;
  } else if (++p.repairs_without_progress > max_repairs_without_progress) {
    p.c.reporter.abandon(Message::too_many_syntax_errors);
  }
}

// True if the failed alternatives can be tried again.
bool repair_in_place(Parser& p, const Repairs& repairs, ReadingMode mode) {
  require_progress(p);
  p.in_bounds = false;
  p.c.reporter.suppress();
  for (;;) {
    for (const Symbol missing : repairs.insertions) {
      if (!p.machine.can_accept(missing, p.symbol())) continue;
      p.reader.insert(missing);
      p.c.reporter.suppress_longer();
      p.machine.go_to(p.machine.failure());
      return true;
    }
    if (!repairs.skipped.has(p.symbol())) return false;
    skip_symbol(p, mode);
    if (p.machine.can_accept(p.symbol())) {
      p.machine.go_to(p.machine.failure());
      return true;
    }
  }
}

template <class Driver>
void restart(Parser& p, Symbol mark, Driver driver) {
  const SyntaxMachine::Mark failure = p.machine.failure();
  p.machine.restart();
  p.reader.insert(mark);
  const Override restarts(p.restarts, p.restarts + 1);
  if (p.restarts > max_restarts) p.c.reporter.abandon(Message::too_many_syntax_errors);
  p.c.reporter.suppress(quiet_after_insertion);
  driver();
  p.c.reporter.suppress();
  p.machine.go_to(failure);
}

// A closer that belongs to a bracket from before the innermost range ends that range.
void skip_stop_symbol(Parser& p, ReadingMode mode) {
  const Anchor range = p.range_anchor;
  if ((p.at(close) || p.at(bold_od)) && range.bracket_depth > p.reader.brackets().depth() &&
      range.bracket_depth != 1) {
    p.machine.return_to(range.rule_depth);
    throw RangeGivenUp();
  }
  skip_symbol(p, mode);
}

void read_fresh_phrase(Parser& p, ReadingMode mode) {
  while (phrase_repairs.stops.has(p.symbol())) skip_stop_symbol(p, mode);
  restart(p, restart_phrase, [&p] {
    p.reader.set_word_search(WordSearch::library);
    parse_range(p);
  });
}

}  // namespace

void recover_syntax_error(Parser& p, ReadingMode mode) {
  if (!repair_in_place(p, phrase_repairs, mode)) read_fresh_phrase(p, mode);
}

bool recover_in_format(Parser& p, Anchor format) {
  if (repair_in_place(p, format_repairs, ReadingMode::format)) return true;
  while (format_repairs.stops.has(p.symbol())) {
    const bool is_letter = foreign_letters.has(p.symbol());
    if (!is_letter && !p.at(none) && !p.at(dollar)) {
      skip_stop_symbol(p, ReadingMode::format);
      continue;
    }
    // This is no format text any more.
    if (is_letter) p.reader.line().unread();
    if (p.reader.brackets().depth() <= format.bracket_depth) {
      p.machine.return_to(format.rule_depth);
      p.c.reporter.suppress();
      p.reader.replace(none);
      return false;
    }
    p.reader.read_symbol(ReadingMode::phrase);
    read_fresh_phrase(p, ReadingMode::phrase);
    if (!p.at(close) && !p.at(comma)) p.reader.insert(none);
    return true;
  }
  restart(p, restart_format, [&p] { parse_format(p); });
  return true;
}

}  // namespace vantel::frontend
