// Small pieces of C text that the whole code generator shares. Nothing here knows about modes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantel::codegen {

// The pieces, which may be any mixture of strings and characters, end to end.
template <class... Pieces>
std::string concat(const Pieces&... pieces) {
  std::string text;
  ((text += pieces), ...);
  return text;
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator);

// The number that an integer's C text spells, as in "2" or "(-1)", if it is one.
std::optional<long long> c_integer(std::string_view text);

// In parentheses, unless one pair already encloses the whole.
std::string bracket(std::string text);
// As the condition of an "if", in the one pair that C asks for: C compilers take "if ( (a==b) )"
// for a mistyped assignment, and an assignment that is meant, "if ( (a=b) )", needs a second pair.
std::string condition_text(std::string_view text, bool assigns = false);

// These only add the marks: escaping what stands between them is c_string_text's business.
inline std::string string_quote(std::string_view text) { return concat('"', text, '"'); }
inline std::string character_quote(std::string_view text) { return concat('\'', text, '\''); }
inline std::string braces(std::string_view text) { return concat('{', text, '}'); }

// A call of a run-time macro: name(a,b,c).
std::string call_text(std::string_view name, const std::vector<std::string>& arguments);

// A name of an enclosing routine, as reached through the current routine's environment.
inline std::string nl_text(std::string_view name) { return concat("NL(", name, ')'); }

// A tag of the source, spelt so that C accepts it within a name.
std::string c_spelling(std::string_view tag);

// The C name of a field or a formal parameter. Its capital keeps it clear of C's own words.
std::string capitalised_name(std::string_view tag);

// A subscript that a loop may yet prove to lie within its bounds is written with a mark that names
// the loop, where the name of its macro would say "INDEX". No C text has these characters.
std::string proof_mark(int loop);
// The text with every mark taken out: each subscript is tested, and no loop is left early.
std::string without_proof_marks(std::string_view text);
// The text with the subscripts that the `loops` have proved left untested, and every other mark
// taken out. Where the rows have been found to lie side by side along their last dimension, they
// are reached as such; where the C compiler must be told that the subscripts lie within their
// bounds, they say so; rows of one dimension that lie side by side may be reached from their
// origins (A_R1ORIGIN). A subscript proved to lie on the right side of its lower bound, as one that
// only `rises` from within the bounds, is tested against its upper bound alone, and one that only
// `falls` against its lower.
enum class ProvedRows { as_they_are, side_by_side, from_origins, within_bounds };
std::string with_proved_subscripts(std::string_view text, std::span<const int> loops,
                                   ProvedRows rows = ProvedRows::as_they_are,
                                   std::span<const int> rises = {},
                                   std::span<const int> falls = {});

// A line of its own after an assignment that may leave a loop, once the ways that it ends are known
// (see leaving_loops.h). The marks of `leaving` become a `break`, and the other lines of marks go.
std::string leaving_mark(int number);
std::string with_leaving_marks(std::string_view text, std::span<const int> leaving);

// A line of its own at a place of a WHILE loop that may dispatch on a CASE clause, which is settled
// when the outermost loop around it is written out (see tracking/dispatch_copies.h).
enum class DispatchMark : char {
  body = 'b',        // After the loop's opening brace, before its test.
  dispatch = 's',    // Before the switch of a CASE clause that is a phrase of the body itself.
  part = 'p',        // Before each label of that switch.
  end_switch = 'z',  // After its closing brace.
  end_turn = 'e',    // At the end of the turn, before the loop's closing brace.
};
std::string dispatch_mark(DispatchMark kind, int loop);
// Where the text holds one, the first mark of the kind and loop from `from` on: where it starts,
// and where its line ends.
struct MarkPlace {
  std::size_t start = 0, end = 0;
};
std::optional<MarkPlace> find_dispatch_mark(std::string_view text, DispatchMark kind, int loop,
                                            std::size_t from = 0);
bool has_dispatch_marks(std::string_view text);
// The loops whose bodies the text marks, the innermost first.
std::vector<int> dispatching_loops(std::string_view text);
// The text with the dispatch marks of the loop, or of every loop, taken out: each switch is written
// once, as it stands.
std::string without_dispatch_marks(std::string_view text, std::optional<int> loop = std::nullopt);

// Copies the text, with what `settle` gives in place of each mark, which runs from a character
// `open` to a character `close`. `settle(body, after)` is given what lies between the two, and the
// place just past the mark, which it moves on over what follows that the mark takes with it.
template <class Settle>
std::string settle_marks(std::string_view text, char open, char close, const Settle& settle) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t at = 0;;) {
    const std::size_t start = text.find(open, at);
    result += text.substr(at, start - at);
    if (start == std::string_view::npos) return result;
    const std::size_t end = text.find(close, start);
    at = end + 1;
    result += settle(text.substr(start + 1, end - start - 1), at);
  }
}

}  // namespace vantel::codegen
