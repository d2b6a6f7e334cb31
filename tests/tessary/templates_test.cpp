/*
 * Runs a table of template texts through expand_template and compares each result with the command
 * or error expected. The helper turns a thrown Failure into a text that starts with "!", so one
 * table holds successes and failures alike. Every case gets its own symbols and cursor, so nothing
 * carries over from one to the next.
 */
#include "tessary/engine/templates.h"

#include <gtest/gtest.h>

#include "tessary/failure.h"

namespace kv {
namespace {

// The command, or "!" and the error.
std::string expanded(const std::string& text) {
  SymbolTable symbols;
  // 'nested' and 'opens' hold template text themselves, and the cases expect it to be read again
  // after substitution: 'opens'a|b} becomes ?'no'{a|b} and yields b.
  const char* const definitions[][2] = {
      {"yes", "OFF"},         {"no", "off"},       {"empty", ""},
      {"dir1", "a"},          {"other", "-"},      {"dir2", "b"},
      {"nested", "<'dir1'>"}, {"self", "x'self'"}, {"twice", "'twice''twice'"},
      {"opens", "?'no'{"},
  };
  for (const auto& [name, value] : definitions) symbols.define_symbol(name, value);
  symbols.set(Local::srcname, "old(1)/it's.a68");
  // The cursor remembers the place in a group between steps. With dir1 and dir2 defined, four uses
  // of 'dir>' give a, b, nothing, then a again, hence "ab.a".
  GroupCursor cursor;
  try {
    return expand_template(symbols, {"t", text}, cursor);
  } catch (const Failure& failure) {
    return "!" + failure.params[0];
  }
}

// Conditions in a row are joined by "or": ?'no'?'yes'{x|y} gives x. The value "OFF" counts as true
// and "off" as false, so letter case matters.
TEST(Templates, Expand) {
  // clang-format off
  const char* const cases[][2] = {
    {"cc 'nested' '' 'unknown'.",     "cc <a>  ."},
    {"'srcname'",                     "old(1)/it's.a68"},
    {"\\'dir1\\' \\\\ \\",            "'dir1' \\ "},

    {"cc ?'yes'{-g }-c",              "cc -g -c"},
    {"?'no'{x}?'empty'{y}#'no'{z}",   "z"},
    {"?'no'?'yes'{x|y}",              "x"},
    {"?'yes'?'no'{x|y}",              "x"},
    {"#'yes'?'no'{x|y}",              "y"},
    {"?'no'{?'yes'{a|b}|c}d",         "cd"},
    {"?'yes'{x|y|z} ?'no'{x|y|z}",    "xz y"},
    {"?'no'{a\\}b}",                  "b"},
    {"'opens'a|b}",                   "b"},
    {"abc{def|ghi}jkl",               "defjkl"},
    {"?'no'{xyz",                     "xyz"},

    {"@?'dir>'{ -I'dir'^}",           " -Ia -Ib"},
    {"@ ?'dir<'{-I'dir'^}",           " -Ib -Ia "},
    {"'dir>''dir>''dir>'.'dir>'",     "ab.a"},
    {"x^'y'",                         "x'y'"},

    {"(d/'dir1'.c)'fdirectory' 'fname' 'ftype' 'exists'()'param'", "d/ a .c falsed/a.c"},
    {"(/dev/null)'exists' 'filename'", "true /dev/null"},
    {"(a?'no'{x}b)'param'",          "ab"},

    {"((",                            "!oscommand parameters cannot be nested."},
    {"cc )",                          "!oscommand parameters bracket missmatch."},
    {"(/)",                           "!Null file name \"/\""},
    {"'self'",                        "!Symbol t expands without end."},
    {"'twice'",                       "!Symbol t expands without end."},
    {"@x^",                           "!Symbol t expands without end."},
    {"@^",                            "!Symbol t expands without end."},
  };
  // clang-format on
  for (const auto& [text, command] : cases) EXPECT_EQ(expanded(text), command) << text;
}

}  // namespace
}  // namespace kv
