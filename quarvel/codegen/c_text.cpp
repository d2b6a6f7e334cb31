/*
 * Builds and takes apart the C text that the generator passes around as strings. The first half
 * joins, brackets and spells pieces of C. The second half writes marks into the text, where a
 * choice depends on facts found only later, and settles them once those are known. A mark is a
 * number between two control characters, a pair for each of the three kinds, and `settle_marks`
 * replaces the marks of one kind while copying the rest.
 */
#include "quarvel/codegen/c_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <utility>

namespace vantel::codegen {
namespace {

// The position of the quote that closes the C literal which opens at `start`.
std::size_t end_of_literal(std::string_view text, std::size_t start) {
  // A backslash takes the next character with it, so an escaped quote does not close the literal.
  // Where no quote closes it, the result is at or past the end of the text, which ends the
  // caller's loop.
  std::size_t i = start + 1;
  while (i < text.size() && text[i] != text[start]) i += text[i] == '\\' ? 2 : 1;
  return i;
}

// Matching first and last characters are not enough: in "(a)+(b)" the depth returns to 0 at index
// 2, not at the last character, so the answer is no. Parentheses within literals are not counted.
// "()" does not count as enclosed, as there is nothing inside it.
bool is_enclosed(std::string_view text) {
  if (text.size() <= 2 || text.front() != '(' || text.back() != ')') return false;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'' || text[i] == '"') {
      i = end_of_literal(text, i);
    } else if (text[i] == '(') {
      ++depth;
    } else if (text[i] == ')' && --depth == 0) {
      return i + 1 == text.size();
    }
  }
  return false;
}

}  // namespace

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string text;
  for (const std::string& piece : pieces) {
    // Compares addresses, not contents, so a later piece equal to the first still gets its
    // separator.
    if (&piece != &pieces.front()) text += separator;
    text += piece;
  }
  return text;
}

std::optional<long long> c_integer(std::string_view text) {
  // Takes off one pair only. "(1)+(2)" becomes "1)+(2", which the check for leftover characters
  // below then refuses.
  if (text.size() > 2 && text.front() == '(' && text.back() == ')')
    text = text.substr(1, text.size() - 2);
  long long number = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Refuses a number too large for `long long`, and anything with text after the digits, such as
  // "2L".
  if (fault != std::errc() || end != text.data() + text.size()) return {};
  return number;
}

std::string bracket(std::string text) {
  if (is_enclosed(text)) return text;
  return concat('(', text, ')');
}

std::string condition_text(std::string_view text, bool assigns) {
  // Bracketed whether or not the text came with its own pair, so "a=b" and "(a=b)" both give "(
  // (a=b) )".
  if (assigns) return concat("( ", bracket(std::string(text)), " )");
  if (is_enclosed(text)) text = text.substr(1, text.size() - 2);
  return concat("( ", text, " )");
}

std::string call_text(std::string_view name, const std::vector<std::string>& arguments) {
  // No arguments give "F()", since the empty text is not enclosed. The arguments "(a)" and "(b)"
  // give "F((a),(b))", as the first parenthesis does not match the last.
  return concat(name, bracket(join(arguments, ",")));
}

std::string c_spelling(std::string_view tag) {
  std::string name;
  for (char c : tag) {
    if (c == '~') {
      name += "_T";  // No tag holds a capital, so this is no other tag's spelling.
    } else {
      name += c;
    }
  }
  return name;
}

std::string capitalised_name(std::string_view tag) {
  std::string name = c_spelling(tag);
  if (name.starts_with("__")) return "TAG" + name;  // Such names are the C compiler's own.
  // The cast matters because `toupper` is undefined for a negative `char`.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

namespace {

constexpr char mark_start = '\x01';
constexpr char mark_end = '\x02';
constexpr std::string_view checked_operation = "INDEX";
constexpr std::string_view unchecked_operation = "AT";
constexpr std::string_view side_by_side_operation = "UNIT";
constexpr std::string_view from_origin_operation = "ORIGIN";
constexpr std::string_view within_bounds_operation = "KNOWN";
constexpr char leaving_start = '\x06';
constexpr char leaving_end = '\x07';
constexpr std::string_view rising_operation = "RISES";
constexpr std::string_view falling_operation = "FALLS";
constexpr char dispatch_start = '\x0e';
constexpr char dispatch_end = '\x0f';

// Copies the text, with what `mark` gives for the number of each proof mark in place of the mark
// and the word that follows it.
template <class Replace>
std::string replace_marks(std::string_view text, const Replace& mark) {
  return settle_marks(text, mark_start, mark_end, [&](std::string_view loop, std::size_t& after) {
    // Skips the word without looking at it, so `proof_mark` must go on writing `checked_operation`
    // straight after the closing character.
    after += checked_operation.size();
    return mark(loop);
  });
}

}  // namespace

std::string proof_mark(int loop) {
  return concat(mark_start, std::to_string(loop), mark_end, checked_operation);
}

// Leaving marks go first, settled with no loop to leave, so the second call finds none and the
// recursion is one deep. Text without marks is copied as it stands.
std::string without_proof_marks(std::string_view text) {
  if (text.find(leaving_start) != std::string_view::npos)
    return without_proof_marks(with_leaving_marks(text, {}));
  if (text.find(mark_start) == std::string_view::npos) return std::string(text);
  return replace_marks(text, [](std::string_view) { return std::string(checked_operation); });
}

std::string with_proved_subscripts(std::string_view text, std::span<const int> loops,
                                   ProvedRows rows, std::span<const int> rises,
                                   std::span<const int> falls) {
  // A subscript tested against one bound alone is reached as one of a row that lies side by side,
  // where there is one, but not from an origin.
  const bool side_by_side = rows == ProvedRows::side_by_side || rows == ProvedRows::from_origins;
  const std::string_view untested_operation =
      rows == ProvedRows::side_by_side    ? side_by_side_operation
      : rows == ProvedRows::from_origins  ? from_origin_operation
      : rows == ProvedRows::within_bounds ? within_bounds_operation
                                          : unchecked_operation;
  // Pairs a loop's number, spelt as in its mark, with the operation to write. The first match
  // wins, so a loop given in `loops` as well as in `rises` is left untested.
  std::vector<std::pair<std::string, std::string>> operations;
  const auto add = [&](std::span<const int> marks, std::string_view operation) {
    for (int loop : marks) operations.emplace_back(std::to_string(loop), operation);
  };
  add(loops, untested_operation);
  add(rises, side_by_side ? concat(side_by_side_operation, '_', rising_operation)
                          : std::string(rising_operation));
  add(falls, side_by_side ? concat(side_by_side_operation, '_', falling_operation)
                          : std::string(falling_operation));
  // With loops {3} and rises {5}, the marks of 3, 5 and 9 become AT, RISES and INDEX. For rows
  // side by side they become UNIT, UNIT_RISES and INDEX, and from origins ORIGIN, UNIT_RISES and
  // INDEX.
  return replace_marks(text, [&](std::string_view mark) {
    const auto found = std::find_if(operations.begin(), operations.end(),
                                    [&](const auto& operation) { return operation.first == mark; });
    return found == operations.end() ? std::string(checked_operation) : found->second;
  });
}

std::string leaving_mark(int number) {
  return concat(leaving_start, std::to_string(number), leaving_end);
}

std::string with_leaving_marks(std::string_view text, std::span<const int> leaving) {
  return settle_marks(text, leaving_start, leaving_end,
                      [&](std::string_view way, std::size_t& after) {
                        int number = 0;
                        std::from_chars(way.data(), way.data() + way.size(), number);
                        if (std::ranges::find(leaving, number) != leaving.end())
                          return std::string("break;");
                        // The mark had a line of its own, so its newline goes too and leaves no
                        // blank line. A `break;` keeps the newline.
                        if (after < text.size() && text[after] == '\n') ++after;
                        return std::string();
                      });
}

std::string dispatch_mark(DispatchMark kind, int loop) {
  return concat(dispatch_start, static_cast<char>(kind), std::to_string(loop), dispatch_end);
}

std::optional<MarkPlace> find_dispatch_mark(std::string_view text, DispatchMark kind, int loop,
                                            std::size_t from) {
  // The closing character is part of what is sought, so loop 1 is not found in the mark of loop
  // 12.
  const std::string mark = dispatch_mark(kind, loop);
  const std::size_t start = text.find(mark, from);
  if (start == std::string_view::npos) return std::nullopt;
  std::size_t end = start + mark.size();
  if (end < text.size() && text[end] == '\n') ++end;
  return MarkPlace{start, end};
}

bool has_dispatch_marks(std::string_view text) {
  return text.find(dispatch_start) != std::string_view::npos;
}

std::vector<int> dispatching_loops(std::string_view text) {
  std::vector<int> loops;
  // The start of a body mark without its number, so that the search finds the body of any loop.
  // The number is then read up to the closing character.
  const std::string body = concat(dispatch_start, static_cast<char>(DispatchMark::body));
  for (std::size_t at = text.find(body); at != std::string_view::npos;
       at = text.find(body, at + 1)) {
    int loop = 0;
    std::from_chars(text.data() + at + body.size(), text.data() + text.size(), loop);
    // Text that has been copied may hold the same body mark more than once, but its loop is listed
    // once.
    if (std::ranges::find(loops, loop) == loops.end()) loops.push_back(loop);
  }
  // A loop within another was begun, and numbered, after it.
  std::ranges::sort(loops, std::greater<>());
  return loops;
}

std::string without_dispatch_marks(std::string_view text, std::optional<int> loop) {
  if (!has_dispatch_marks(text)) return std::string(text);
  return settle_marks(text, dispatch_start, dispatch_end,
                      [&](std::string_view mark, std::size_t& after) {
                        int number = 0;
                        // The first character of the mark is its kind, and the number follows it.
                        std::from_chars(mark.data() + 1, mark.data() + mark.size(), number);
                        // `settle_marks` has already dropped the enclosing characters, so the mark
                        // of another loop is rebuilt here. Its newline, not skipped, is copied
                        // with the text after it.
                        if (loop && number != *loop)
                          return concat(dispatch_start, mark, dispatch_end);
                        if (after < text.size() && text[after] == '\n') ++after;
                        return std::string();
                      });
}

}  // namespace vantel::codegen
