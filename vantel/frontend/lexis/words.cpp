/*
 * Turns the spelling of a bold word or an operator symbol into the front end's own Code, which is
 * not the stream code of the shell. Two constant hash tables hold the spellings; lookup_word first
 * settles the words whose meaning depends on the dialect, while lookup_operator goes straight to
 * its table. Both end in find, which answers a miss with a code for the unknown instead of
 * failing. The tables are filled during static initialisation, so static initialisers in other
 * source files must not rely on these lookups.
 */
#include "vantel/frontend/lexis/words.h"

#include <unordered_map>

namespace vantel::frontend {
namespace {

using Vocabulary = std::unordered_map<std::string_view, Code>;

// UP is no operation of its own, but a shift or a power according to its left operand.
constexpr Code up_code = Code(static_cast<int>(code_of(DyadicOp::cycle)) + 1);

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

    {"upb", code_of(DyadicOp::upb)},                {"lwb", code_of(DyadicOp::lwb)},
    {"andth", code_of(DyadicOp::andth)},            {"orel", code_of(DyadicOp::orel)},
    {"lt", code_of(DyadicOp::lt)},                  {"gt", code_of(DyadicOp::gt)},
    {"le", code_of(DyadicOp::le)},                  {"ge", code_of(DyadicOp::ge)},
    {"eq", code_of(DyadicOp::eq)},                  {"ne", code_of(DyadicOp::ne)},
    {"over", code_of(DyadicOp::over)},              {"mod", code_of(DyadicOp::mod)},
    {"i", code_of(DyadicOp::i)},                    {"shl", code_of(DyadicOp::shl)},
    {"shr", code_of(DyadicOp::shr)},                {"down", code_of(DyadicOp::shr)},
    {"elem", code_of(DyadicOp::elem)},              {"plusab", code_of(DyadicOp::plusab)},
    {"minusab", code_of(DyadicOp::minusab)},        {"timesab", code_of(DyadicOp::timesab)},
    {"overab", code_of(DyadicOp::overab)},          {"modab", code_of(DyadicOp::modab)},
    {"divab", code_of(DyadicOp::divab)},            {"is", code_of(DyadicOp::is)},
    {"isnt", code_of(DyadicOp::isnt)},              {"and", code_of(DyadicOp::conjunction)},
    {"or", code_of(DyadicOp::disjunction)},         {"plusto", code_of(DyadicOp::plusto)},
    {"up", up_code},

    {"not", code_of(MonadicOp::negation)},          {"abs", code_of(MonadicOp::abs)},
    {"bin", code_of(MonadicOp::bin)},               {"repr", code_of(MonadicOp::repr)},
    {"odd", code_of(MonadicOp::odd)},               {"sign", code_of(MonadicOp::sign)},
    {"round", code_of(MonadicOp::round)},           {"entier", code_of(MonadicOp::entier)},
    {"re", code_of(MonadicOp::re)},                 {"im", code_of(MonadicOp::im)},
    {"arg", code_of(MonadicOp::arg)},               {"conj", code_of(MonadicOp::conj)},
};

// Whole symbols are matched, not prefixes, and the order of characters counts: "+:=" is plusab but
// "+=:" is plusto. Keys have two to four characters, so a lone "+" or "<" is not found here. Some
// symbols share a code with a bold word, as "/=" does with "ne". If a key were entered twice, only
// one of the entries would be kept, without any error.
const Vocabulary operator_symbols = {
    {":=", code_of(Symbol::becomes)},               {"/=", code_of(DyadicOp::ne)},
    {">=", code_of(DyadicOp::ge)},                  {"<=", code_of(DyadicOp::le)},
    {"**", code_of(DyadicOp::power)},               {"%*", code_of(DyadicOp::mod)},
    {"+*", code_of(DyadicOp::i)},                   {"+:=", code_of(DyadicOp::plusab)},
    {"-:=", code_of(DyadicOp::minusab)},            {"*:=", code_of(DyadicOp::timesab)},
    {"/:=", code_of(DyadicOp::divab)},              {"%:=", code_of(DyadicOp::overab)},
    {"%*:=", code_of(DyadicOp::modab)},             {"+=:", code_of(DyadicOp::plusto)},
    {":=:", code_of(DyadicOp::is)},                 {":/=:", code_of(DyadicOp::isnt)},
};
// clang-format on

Code find(const Vocabulary& vocabulary, std::string_view word, Code otherwise) {
  // Uses find and not operator[], which would add missing words and cannot be called on a constant
  // map.
  const auto entry = vocabulary.find(word);
  return entry == vocabulary.end() ? otherwise : entry->second;
}

}  // namespace

// The table keys are in lower case and are compared exactly, so the word must come in lower case:
// "BEGIN" would give unknown_word.
Code lookup_word(std::string_view word, Dialect dialect) {
  const bool long_raises = dialect.length_naming == LengthNaming::long_raises;
  // The comparison swaps the two words when the naming is not long_raises. With long_raises,
  // "long" gives true == true and so raising_size; without it, "long" gives true == false and so
  // lowering_size, and "short" becomes the raising one. Neither word is in the table, so both must
  // be settled here.
  if (word == "long" || word == "short")
    return code_of((word == "long") == long_raises ? Symbol::raising_size : Symbol::lowering_size);
  // The operators follow the same swap, so that they agree with the mode words: without
  // long_raises, "leng" gives MonadicOp::shorten and "shorten" gives MonadicOp::leng.
  if (word == "leng" || word == "shorten")
    return code_of((word == "leng") == long_raises ? MonadicOp::leng : MonadicOp::shorten);
  // With optbool, "and" and "or" mean the same as "andth" and "orel". This has to come before the
  // table, which would give conjunction and disjunction, as it does when optbool is off.
  if (dialect.optbool && word == "and") return code_of(DyadicOp::andth);
  if (dialect.optbool && word == "or") return code_of(DyadicOp::orel);
  // A word has one code here however it is used. "upb" and "lwb" come back as dyadic operators
  // although MonadicOp has them too, so a caller that needs the monadic ones must tell them apart
  // by their place.
  return find(bold_words, word, Code::unknown_word);
}

// Takes no dialect, as symbols mean the same in all of them. An unlisted symbol gives
// unknown_operator, not the unknown_word of lookup_word.
Code lookup_operator(std::string_view symbol) {
  return find(operator_symbols, symbol, Code::unknown_operator);
}

}  // namespace vantel::frontend
