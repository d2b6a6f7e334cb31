/*
 * Puts a program name and a fixed option before the caller's arguments and runs the translator on
 * them. Callbacks keep only the last line of output and the last message, and note whether an
 * error was shown. Once the run is over, the exit status is checked against that note, and a
 * closing compiler error against the known limits.
 */
#include "tests/fuzz/inputs/translator.h"

#include <algorithm>
#include <cstdlib>

#include "quarvel/codegen/code_generator.h"
#include "quarvel/driver/translator.h"
#include "quarvel/frontend/front_end.h"
#include "tests/fuzz/inputs/harness.h"

namespace fuzz {
namespace {

// What the translator does not do, and says so by a "Compiler error".
constexpr std::string_view known_limits[] = {
    "select: []struct not implemented",
    "Only 3 dimensions supported",
    "ref string: level is invalid",
    "FORMAT not supported",
    "XTYPE not supported",
    "YTYPE not supported",
    "ytypetom not implemented",
    "mtoxtype not implemented",
    "kept decno is a library id",
    "unpack REF [] CAT",
};

}  // namespace

bool translate(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"quarvel", "-uname", "FUZZING"});
  std::string last_line, last_message;
  bool error_shown = false;
  const int status = vantel::run_translator(
      arguments, {vantel::frontend::run_front_end, vantel::codegen::make_code_generator},
      {.out = [&](std::string_view text) { last_line = text; },
       .err =
           [&](std::string_view text) {
             // A message of another severity leaves the flag alone, so an earlier error still
             // counts at the end.
             last_message = text;
             const std::string_view rest = text.substr(text.find(": "));
             error_shown |= rest.starts_with(": ERROR") || rest.starts_with(": FATAL ERROR");
           }});

  const std::string ending = last_line + last_message;
  require(status == (error_shown ? EXIT_FAILURE : EXIT_SUCCESS), "wrong status after " + ending);
  // A limit may be named in either text, so both are searched.
  require(!holds(last_message, ") Compiler error") ||
              std::any_of(std::begin(known_limits), std::end(known_limits),
                          [&](std::string_view limit) { return holds(ending, limit); }),
          ending);
  return status == EXIT_SUCCESS;
}

}  // namespace fuzz
