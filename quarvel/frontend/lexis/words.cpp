/*
 * Turns the spelling of a word or operator symbol into the code that the lexer yields for it.
 * lookup_word settles the few words that hang on the dialect and leaves the rest to bold_words;
 * lookup_operator goes straight to operator_symbols. Both end in find, which matches the whole
 * spelling or gives back the caller's fallback, a code that stands for a new word or operator.
 * Single characters are not looked up here: char_codes only proves, while compiling, that the
 * character table's numbers agree with those of Code.
 */
#include "quarvel/frontend/lexis/words.h"

#include <algorithm>
#include <unordered_map>

#include "quarvel/driver/char_table.h"

namespace vantel::frontend {
namespace {

using Op = StandardOperator;
using Vocabulary = std::unordered_map<std::string_view, Code>;

// The character table gives single characters these codes, by names of its own.
// clang-format off
constexpr struct {
  CharCode char_code;
  // May be a mark of its own, a Symbol or a StandardOperator, which lie in separate ranges: bar is
  // 45, symbols start at 100 and operators at 200.
  Code code;
} char_codes[] = {
    {CharCode::bar,         Code::bar},          {CharCode::open_round,  Code::open_round},
    {CharCode::close_round, Code::close_round},  {CharCode::hash,        Code::hash},
    {CharCode::open_brace,  Code::open_brace},   {CharCode::close_brace, Code::close_brace},
    {CharCode::colon,       Code::colon},

    {CharCode::semicolon, code_of(Symbol::semicolon)}, {CharCode::comma,    code_of(Symbol::comma)},
    {CharCode::point,     code_of(Symbol::point)},     {CharCode::at,       code_of(Symbol::bold_at)},
    {CharCode::sub,       code_of(Symbol::sub)},       {CharCode::dollar,   code_of(Symbol::dollar)},
    {CharCode::bus,       code_of(Symbol::bus)},       {CharCode::exponent, code_of(Symbol::exponent)},

    {CharCode::plus,    code_of(StandardOperator::plus)},
    {CharCode::minus,   code_of(StandardOperator::minus)},
    {CharCode::less,    code_of(StandardOperator::lt)},
    {CharCode::greater, code_of(StandardOperator::gt)},
    {CharCode::equal,   code_of(StandardOperator::eq)},
    {CharCode::times,   code_of(StandardOperator::times)},
    {CharCode::divide,  code_of(StandardOperator::divide)},
    {CharCode::over,    code_of(StandardOperator::over)},
    {CharCode::i,       code_of(StandardOperator::i)},
    {CharCode::conjunction, code_of(StandardOperator::conjunction)},
    {CharCode::up,      code_of(StandardOperator::up)},
};
// clang-format on
static_assert(std::ranges::all_of(char_codes, [](const auto& entry) {
  // The enums are different types, so their numbers are compared. If either is renumbered alone,
  // say bar moved from 45 to 46, the build stops here. A character missing from the list is not
  // checked, so a new one has to be entered above.
  return static_cast<int>(entry.char_code) == static_cast<int>(entry.code);
}));

// clang-format off
const Vocabulary bold_words = {
    {"elif", Code::elif},                           {"ouse", Code::ouse},
    {"then", Code::then},                           {"in", Code::in},
    {"else", Code::else_},                          {"out", Code::out},
    {"begin", Code::begin},                         {"if", Code::if_},
    {"case", Code::case_},                          {"end", Code::end},
    {"fi", Code::fi},                               {"esac", Code::esac},
    {"co", Code::co},                               {"comment", Code::comment},
    {"pr", Code::pr},                               {"pragmat", Code::pragmat},

    {"alien", code_of(Symbol::bold_alien)},         {"at", code_of(Symbol::bold_at)},
    {"biop", code_of(Symbol::bold_biop)},           {"bits", code_of(Symbol::bold_bits)},
    {"bool", code_of(Symbol::bold_bool)},           {"by", code_of(Symbol::bold_by)},
    {"char", code_of(Symbol::bold_char)},           {"code", code_of(Symbol::bold_code)},
    {"compl", code_of(Symbol::bold_compl)},         {"compose", code_of(Symbol::bold_compose)},
    {"context", code_of(Symbol::bold_context)},     {"decs", code_of(Symbol::bold_decs)},
    {"do", code_of(Symbol::bold_do)},               {"empty", code_of(Symbol::bold_empty)},
    {"exit", code_of(Symbol::bold_exit)},           {"false", code_of(Symbol::bold_false)},
    {"finish", code_of(Symbol::bold_finish)},       {"flex", code_of(Symbol::bold_flex)},
    {"for", code_of(Symbol::bold_for)},             {"forall", code_of(Symbol::bold_forall)},
    {"format", code_of(Symbol::bold_format)},       {"from", code_of(Symbol::bold_from)},
    {"go", code_of(Symbol::bold_go)},               {"goto", code_of(Symbol::bold_goto)},
    {"heap", code_of(Symbol::bold_heap)},           {"here", code_of(Symbol::bold_here)},
    {"int", code_of(Symbol::bold_int)},             {"keep", code_of(Symbol::bold_keep)},
    {"loc", code_of(Symbol::bold_loc)},             {"mode", code_of(Symbol::bold_mode)},
    {"nil", code_of(Symbol::bold_nil)},             {"od", code_of(Symbol::bold_od)},
    {"of", code_of(Symbol::bold_of)},               {"op", code_of(Symbol::bold_op)},
    {"prio", code_of(Symbol::bold_prio)},           {"proc", code_of(Symbol::bold_proc)},
    {"program", code_of(Symbol::bold_program)},     {"real", code_of(Symbol::bold_real)},
    {"ref", code_of(Symbol::bold_ref)},             {"skip", code_of(Symbol::bold_skip)},
    {"straight", code_of(Symbol::bold_straight)},   {"struct", code_of(Symbol::bold_struct)},
    {"to", code_of(Symbol::bold_to)},               {"true", code_of(Symbol::bold_true)},
    {"union", code_of(Symbol::bold_union)},         {"use", code_of(Symbol::bold_use)},
    {"vector", code_of(Symbol::bold_vector)},       {"void", code_of(Symbol::bold_void)},
    {"while", code_of(Symbol::bold_while)},         {"xtype", code_of(Symbol::bold_xtype)},
    {"ytype", code_of(Symbol::bold_ytype)},

    {"upb", code_of(Op::upb)},                      {"lwb", code_of(Op::lwb)},
    {"andth", code_of(Op::andth)},                  {"orel", code_of(Op::orel)},
    {"lt", code_of(Op::lt)},                        {"gt", code_of(Op::gt)},
    {"le", code_of(Op::le)},                        {"ge", code_of(Op::ge)},
    {"eq", code_of(Op::eq)},                        {"ne", code_of(Op::ne)},
    {"over", code_of(Op::over)},                    {"mod", code_of(Op::mod)},
    {"i", code_of(Op::i)},                          {"shl", code_of(Op::shl)},
    {"shr", code_of(Op::shr)},                      {"down", code_of(Op::shr)},
    {"elem", code_of(Op::elem)},                    {"plusab", code_of(Op::plusab)},
    {"minusab", code_of(Op::minusab)},              {"timesab", code_of(Op::timesab)},
    {"overab", code_of(Op::overab)},                {"modab", code_of(Op::modab)},
    {"divab", code_of(Op::divab)},                  {"is", code_of(Op::is)},
    {"isnt", code_of(Op::isnt)},                    {"and", code_of(Op::conjunction)},
    {"or", code_of(Op::disjunction)},               {"plusto", code_of(Op::plusto)},
    {"up", code_of(Op::up)},

    {"not", code_of(Op::negation)},                 {"abs", code_of(Op::abs)},
    {"bin", code_of(Op::bin)},                      {"repr", code_of(Op::repr)},
    {"odd", code_of(Op::odd)},                      {"sign", code_of(Op::sign)},
    {"round", code_of(Op::round)},                  {"entier", code_of(Op::entier)},
    {"re", code_of(Op::re)},                        {"im", code_of(Op::im)},
    {"arg", code_of(Op::arg)},                      {"conj", code_of(Op::conj)},
};

// Keys are whole symbols, so the complete spelling has to be collected before the lookup: := gives
// becomes, but :=: gives is. becomes is a Symbol, so operator_of finds nothing in its code, while
// the other entries lie from 200 on and count as standard operators. A symbol and a word may share
// one code, as /= and ne do, and then mean the same operator.
const Vocabulary operator_symbols = {
    {":=", code_of(Symbol::becomes)},               {"/=", code_of(Op::ne)},
    {">=", code_of(Op::ge)},                        {"<=", code_of(Op::le)},
    {"**", code_of(Op::power)},                     {"%*", code_of(Op::mod)},
    {"+*", code_of(Op::i)},                         {"+:=", code_of(Op::plusab)},
    {"-:=", code_of(Op::minusab)},                  {"*:=", code_of(Op::timesab)},
    {"/:=", code_of(Op::divab)},                    {"%:=", code_of(Op::overab)},
    {"%*:=", code_of(Op::modab)},                   {"+=:", code_of(Op::plusto)},
    {":=:", code_of(Op::is)},                       {":/=:", code_of(Op::isnt)},
};
// clang-format on

Code find(const Vocabulary& vocabulary, std::string_view word, Code otherwise) {
  const auto entry = vocabulary.find(word);
  return entry == vocabulary.end() ? otherwise : entry->second;
}

}  // namespace

// The dialect is tested before the table, because bold_words holds "and" and "or" with their plain
// meanings and would answer first. The words long, short, leng and shorten are not in it at all
// and would come out as unknown_word.
Code lookup_word(std::string_view word, Dialect dialect) {
  const bool long_raises = dialect.length_naming == LengthNaming::long_raises;
  // Equal truth values mean raising. With long_raises true, long gives true == true and raises,
  // while short gives false == true and lowers. With it false, long gives true == false and
  // lowers, while short gives false == false and raises.
  if (word == "long" || word == "short")
    return code_of((word == "long") == long_raises ? Symbol::raising_size : Symbol::lowering_size);
  // The same test as for long and short, but the result is an operator and not a symbol: with
  // long_raises false, shorten gives Op::leng.
  if (word == "leng" || word == "shorten")
    return code_of((word == "leng") == long_raises ? Op::leng : Op::shorten);
  // With optbool set, "and" yields the same code as andth, and "or" the same as orel, so the code
  // no longer tells the two spellings apart.
  if (dialect.optbool && word == "and") return code_of(Op::andth);
  if (dialect.optbool && word == "or") return code_of(Op::orel);
  // Names of declared modes and operators end here as unknown_word, and SymbolReader then seeks
  // them in its scopes.
  return find(bold_words, word, Code::unknown_word);
}

// A single character such as + is not in the table and would come out as unknown_operator, so this
// serves only for longer symbols.
Code lookup_operator(std::string_view symbol) {
  return find(operator_symbols, symbol, Code::unknown_operator);
}

}  // namespace vantel::frontend
