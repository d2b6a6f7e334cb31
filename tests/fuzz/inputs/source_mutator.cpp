/*
 * Makes a mutant by cutting a source and a donor into tokens, then replacing a stretch of the
 * source or adding an option at its front. The new text comes from a pattern, a family of words or
 * the donor. Tokens are views into the caller's texts, and the place to replace is found from a
 * view's address, so both texts must stay unchanged until the mutant is returned. One generator,
 * started by the seed, makes every choice.
 */
#include "tests/fuzz/inputs/source_mutator.h"

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

#include "tests/fuzz/inputs/harness.h"

namespace fuzz {
namespace {

enum class Sort { opener, closer, separator, tag, denotation, mode, operator_, other };

// Words of one family can often stand for one another.
struct Family {
  Sort sort;
  // Parted by single blanks. Some words, such as () and .5e-3, are only ever put in, as
  // `token_length` reads them in smaller pieces.
  std::string_view words;
};

// clang-format off
constexpr Family families[] = {
  {Sort::opener,     "( [ BEGIN IF CASE DO"},
  {Sort::closer,     ") ] END FI ESAC OD"},
  {Sort::separator,  "; , | |: : THEN ELSE ELIF IN OUT OUSE EXIT"},
  {Sort::separator,  "FOR FORALL FROM BY TO WHILE"},
  {Sort::separator,  "KEEP FINISH PROGRAM DECS CONTEXT USE"},
  {Sort::mode,       "INT REAL BOOL CHAR BITS COMPL VOID"},
  {Sort::denotation, "TRUE FALSE NIL SKIP EMPTY () 0 1 2 3 99 255 1001 5001 9999 2147483647 "
                     "4294967296 1.5 1e400 .5e-3 2r101 4r3 8r17 16rffffffff \"\" \"a\" \"abc\" "
                     "\"*/\" \"?\?/\" \"\\\" 16r\"41\""},
  {Sort::operator_,  "+ - * / % %* ** OVER MOD I SHL SHR UP DOWN ELEM UPB LWB"},
  {Sort::operator_,  "< <= = /= >= > AND OR ANDTH OREL IS ISNT"},
  {Sort::operator_,  ":= +:= -:= *:= /:= %:= %*:= +=:"},
  {Sort::operator_,  "NOT ABS BIN REPR ODD SIGN ROUND ENTIER RE IM ARG CONJ LENG SHORTEN"},
  {Sort::other,      "REF LOC HEAP FLEX VECTOR STRAIGHT LONG SHORT PROC"},
  {Sort::other,      "STRUCT UNION MODE OP PRIO OF AT GOTO HERE FORMAT XTYPE ALIEN CODE BIOP"},
};

// In these patterns $ is what is being replaced, ? another unit, ! a declarer and # a tag.
constexpr std::string_view unit_patterns[] = {
  "?", "?", "?", "#", "($)", "(?; $)", "($, $)", "($, ?)", "($, $, $)", "! ($)", "! ($, $)",
  "(TRUE | $ | $)", "(TRUE | $ | ?)", "(TRUE | $)", "(? | $ | SKIP)", "(TRUE | $ | NIL)",
  "(FALSE | $ |: TRUE | $ | ?)", "(1 | $, ?, $ | $)", "(1 | $, SKIP)", "($ EXIT l: ?)",
  "(l: (TRUE | GOTO l | $))", "(l: (TRUE | l); $)", "(PROC VOID p = VOID: GOTO l; p; l: $)",
  "($ | (! u): u | ?)", "($ | (!): $, (! u): ?)", "(UNION (!, VOID) ($) | (! u): u | $)",
  "(! v = $; v)", "(! v := $; v)", "(HEAP ! := $)", "(LOC ! := $)", "HEAP !", "LOC !",
  "(!: $)", "((! v) !: $)", "(PROC p = !: $; p)", "(PROC p = (! v) !: v; p($))",
  "(OP X = (! v) !: v; X ($))", "(OP (!) ! X = BIOP 99; X ($))", "(OP (!) ! X = BIOP ?; X ($))",
  "(PRIO X = 5; OP (!, !) ! X = BIOP ?; ($) X ($))", "(PROC VOID p := VOID: $; p; $)",
  "($)[1]", "($)[1, 1]", "($)[:]", "($)[1:2 AT 0]", "($)[, 1]", "($)[]", "($)[?]", "($)(?)",
  "# OF ($)", "(re OF ($))", "($ := ?)", "(# := $)", "(($) IS ($))", "(($) + (?))", "(UPB ($))",
  "(STRAIGHT ! s = $; s[1])", "(FORALL e IN $ DO e OD; $)", "(TO 2 DO $ OD; $)",
};

constexpr std::string_view phrase_patterns[] = {
  "?", "$; $", "?; $", "$; ?", "! #; $", "! # := ?; $", "! # = ?; $", "HEAP ! #; $", "$; #: ?",
  "MODE M = !; M m; m := m; $", "MODE M = STRUCT (! a, REF M b); HEAP M m := SKIP; $",
  "! v, w; v := w; $", "! v; ! (v); $", "! v; ! w = v; $", "! v; ! w := (v, v); $",
  "PROC # = VOID: ($; SKIP)", "PROC # := (! #) !: ?; $", "OP + = (! a, ! b) !: ?; $",
  "OP (!, !) ! + = BIOP ?; $", "! # = BIOP ?; $",
  "FOR # FROM ? BY ? TO ? WHILE ? DO $; SKIP OD", "FOR # TO 2 DO $; SKIP OD",
  "WHILE $; FALSE DO ? OD", "FORALL # IN ?, # IN ? DO $ OD", "IF $; TRUE THEN ? FI",
};

// A ! here makes `expand` and `declarer` call each other. That ends, as `declarer` stops at a
// simple mode half the time and few patterns hold a !.
constexpr std::string_view declarer_patterns[] = {
  "!", "!", "REF $", "[] $", "[2] $", "[,] $", "[2, 0:1] $", "[1, 1, 1] $", "FLEX [1:0] $",
  "VECTOR [] $", "VECTOR [2] $", "FLEX VECTOR [0] $", "REF [] $", "REF FLEX [] $", "STRUCT 2 $",
  "STRUCT ($ a)", "STRUCT ($ a, ! b)", "UNION ($, !)", "UNION ($, VOID)", "PROC $", "PROC ($) !",
  "STRAIGHT $", "LONG $", "SHORT $",
};
// clang-format on

struct Token {
  std::string_view text;
  Sort sort;
  const Family* family;
};

const Family* family_of(std::string_view word) {
  static const auto index = [] {
    std::unordered_map<std::string_view, const Family*> words;
    for (const Family& family : families)
      for (std::string_view member : split(family.words, ' ')) words.emplace(member, &family);
    return words;
  }();
  const auto found = index.find(word);
  return found == index.end() ? nullptr : found->second;
}

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The text must not be empty. The result is at least 1, without which the loop in `Source` would
// not end.
std::size_t token_length(std::string_view text) {
  const auto run_of = [text](auto belongs) -> std::size_t {
    return std::find_if_not(text.begin() + 1, text.end(), belongs) - text.begin();
  };
  const auto in_operator = [](char c) {
    return std::string_view("+-*/%<>=:").find(c) != std::string_view::npos;
  };
  const char first = text.front();
  // Without a closing mark the token takes all the rest: `"ab` gives min(npos, 2) + 1 = 3.
  if (first == '"' || first == '{')
    return std::min(text.find(first == '{' ? '}' : '"', 1), text.size() - 1) + 1;
  if (is_upper(first)) return run_of([](char c) { return is_upper(c) || is_digit(c); });
  if (is_digit(first)) return run_of([](char c) { return is_lower(c) || is_digit(c) || c == '.'; });
  if (is_lower(first)) {
    // A tag may have blanks inside it but not at its end. In `my tag := 1` the run stops at 7, the
    // last letter is at 5, and the length is 6.
    const std::size_t end = run_of([](char c) { return is_lower(c) || is_digit(c) || c == ' '; });
    return text.find_last_not_of(' ', end - 1) + 1;
  }
  // A bar can only begin a run, so |: is one token and || is two. Brackets, blanks and stray bytes
  // are tokens of one character.
  return in_operator(first) || first == '|' ? run_of(in_operator) : 1;
}

// The families come first, or THEN would count as a mode. An unlisted word in capitals does count
// as one, such as the M of `MODE M`, and so can be drawn as a declarer.
Token token_for(std::string_view text) {
  if (const Family* family = family_of(text)) return {text, family->sort, family};
  const char first = text.front();
  if (is_digit(first) || first == '"') return {text, Sort::denotation, family_of("0")};
  if (is_upper(first)) return {text, Sort::mode, family_of("INT")};
  return {text, is_lower(first) ? Sort::tag : Sort::other, nullptr};
}

// The tokens leave out blanks, line ends and comments, but a stretch keeps those between its first
// and last token.
class Source {
 public:
  Source(std::string_view text, std::minstd_rand& random) : random_(random) {
    for (std::size_t length; !text.empty(); text.remove_prefix(length)) {
      length = token_length(text);
      if (text.front() != ' ' && text.front() != '\n' && text.front() != '{')
        tokens_.push_back(token_for(text.substr(0, length)));
    }
  }

  // To be asked first, since `position` takes a remainder by the number of tokens.
  bool empty() const { return tokens_.empty(); }

  // Each of these gives a random stretch of the text, and makes do with a token if it finds none.
  const Token& token() const { return tokens_[position()]; }
  const Token& token(Sort sort) const {
    return tokens_[find([&](std::size_t i) { return tokens_[i].sort == sort; })];
  }

  std::string_view unit() const {
    const std::size_t first = find([&](std::size_t i) { return i > 0 && begins_unit(i); });
    return stretch(first, [](const Token& next) { return next.sort == Sort::separator; });
  }

  std::string_view phrase() const {
    // A phrase that follows no semicolon is chosen only when the search fails. `(INT n := 1; n +
    // 2)` offers `n + 2`.
    const std::size_t first =
        find([&](std::size_t i) { return i > 0 && tokens_[i - 1].text == ";"; });
    return stretch(first,
                   [](const Token& next) { return next.text == ";" || next.text == "KEEP"; });
  }

 private:
  std::size_t position() const { return random_() % tokens_.size(); }

  // After a hundred misses the last draw is returned untested, so callers cannot rely on `wanted`.
  // If one token in fifty fits, that happens about 13 times in 100.
  std::size_t find(auto wanted) const {
    constexpr int attempts = 100;
    std::size_t i = position();
    for (int n = 0; n < attempts && !wanted(i); ++n) i = position();
    return i;
  }

  // A declarer is more likely to begin a declaration.
  bool begins_unit(std::size_t i) const {
    // In `x := y + 1` both y and 1 can begin a unit, and the one from y takes in the other.
    const Token &before = tokens_[i - 1], &first = tokens_[i];
    if (first.sort == Sort::mode || first.sort == Sort::other) return false;
    if (first.sort == Sort::separator || first.sort == Sort::closer) return false;
    return before.sort == Sort::opener || before.sort == Sort::separator ||
           before.sort == Sort::operator_;
  }

  // From `first` to the end of its brackets, or to a token of the same depth that `ends` it.
  std::string_view stretch(std::size_t first, auto ends) const {
    // Depth counts the tokens up to `last`, and the test looks at the one after. From the start of
    // `(a; b) + c; d` the first semicolon is passed at depth 1, and the second ends the unit at
    // depth 0. A start on a closer gives -1, hence the <=.
    std::size_t last = first;
    for (int depth = 0; last + 1 < tokens_.size(); ++last) {
      depth += (tokens_[last].sort == Sort::opener) - (tokens_[last].sort == Sort::closer);
      const Token& next = tokens_[last + 1];
      if (depth <= 0 && (next.sort == Sort::closer || ends(next))) break;
    }
    return {tokens_[first].text.begin(), tokens_[last].text.end()};
  }

  std::vector<Token> tokens_;
  std::minstd_rand& random_;
};

class Mutator {
 public:
  Mutator(std::string_view source, std::string_view donor, unsigned seed)
      : random_(seed), text_(source), source_(source, random_), donor_(donor, random_) {}

  std::string mutant() {
    // If either text has no tokens there is nothing to draw from, so a small whole program is
    // returned.
    if (source_.empty() || donor_.empty()) return "PROGRAM p CONTEXT VOID (INT n := 1; n) FINISH\n";
    // Repeats are weights: a unit is changed 3 times in 10, a phrase dropped 2 in 10.
    constexpr std::string (Mutator::*changes[])() = {
        &Mutator::change_unit,    &Mutator::change_unit,     &Mutator::change_unit,
        &Mutator::change_phrase,  &Mutator::change_declarer, &Mutator::change_token,
        &Mutator::change_token,   &Mutator::drop_phrase,     &Mutator::drop_phrase,
        &Mutator::change_anything};
    return (this->*pick(changes))();
  }

 private:
  std::string change_unit() { return rewrite(source_.unit(), pick(unit_patterns)); }
  std::string change_phrase() { return rewrite(source_.phrase(), pick(phrase_patterns)); }
  std::string drop_phrase() { return replace(source_.phrase(), "SKIP"); }

  std::string change_declarer() {
    return rewrite(source_.token(Sort::mode).text, pick(declarer_patterns));
  }

  std::string change_token() {
    const Token& old = source_.token();
    return replace(old.text,
                   old.family && toss() ? word_of(*old.family) : donor_.token(old.sort).text);
  }

  // A quarter of these drop a token, a quarter put any listed word in its place, a quarter bring a
  // phrase from the donor and a quarter add an option.
  std::string change_anything() {
    if (toss()) return replace(source_.token().text, toss() ? "" : word_of(pick(families)));
    if (toss()) return replace(source_.phrase(), donor_.phrase());
    // An options comment at the front is reused: `{ options: -r }` becomes `{ options: -v -r }`.
    // Without one, a whole comment is set before the text.
    const std::string_view old = text_.starts_with("{ options:") ? "{ options:" : "";
    const std::string option(pick(source_options));
    return "{ options: " + option + (old.empty() ? " }" : "") +
           std::string(text_.substr(old.size()));
  }

  std::string rewrite(std::string_view old, std::string_view pattern) {
    return replace(old, expand(pattern, old));
  }

  // The declarers of one pattern are mostly the same, as they must be for it to make sense.
  std::string expand(std::string_view pattern, std::string_view old) {
    // Only the pattern is scanned, so a ! or # within `old` stays as it is. The first ! draws a
    // mode, and each later one draws anew 1 time in 4.
    std::string text, mode;
    for (char c : pattern) {
      if (c == '!' && (mode.empty() || (toss() && toss()))) mode = declarer();
      switch (c) {
        case '$': text += old; break;
        case '?':
          text +=
              toss() ? donor_.unit() : source_.token(toss() ? Sort::tag : Sort::denotation).text;
          break;
        case '!': text += mode; break;
        case '#': text += source_.token(Sort::tag).text; break;
        default: text += c;
      }
    }
    return text;
  }

  std::string declarer() {
    const std::string_view simple =
        toss() ? word_of(*family_of("INT")) : source_.token(Sort::mode).text;
    return toss() ? std::string(simple) : expand(pick(declarer_patterns), simple);
  }

  // The new text gets a line of its own, as lines may not be long.
  std::string replace(std::string_view old, std::string_view text) const {
    // `old` must be a view into `text_`, as its offset comes from the two addresses. The blank
    // keeps the new text off what follows: when OVER replaces the + of `a+b`, it must not become
    // OVERb.
    return std::string(text_).replace(old.data() - text_.data(), old.size(),
                                      '\n' + std::string(text) + ' ');
  }

  bool toss() { return random_() % 2 == 0; }
  std::string_view word_of(const Family& family) { return pick(split(family.words, ' ')); }

  // Returns a copy, as `choices` may be a temporary, such as the list from `split`. It must not be
  // empty, or the remainder is by zero.
  template <typename Choices>
  auto pick(const Choices& choices) -> std::decay_t<decltype(choices[0])> {
    return choices[random_() % std::size(choices)];
  }

  std::minstd_rand random_;
  std::string_view text_;
  Source source_, donor_;
};

}  // namespace

// One text may serve as both source and donor. The result may be longer than either.
std::string mutate_source(std::string_view source, std::string_view donor, unsigned seed) {
  return Mutator(source, donor, seed).mutant();
}

}  // namespace fuzz
