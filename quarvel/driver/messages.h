// Every diagnostic of the translator, and the words from which it builds the texts of modes and
// clauses. A text has no severity: whoever reports it chooses one. Its placeholders are filled by
// the reporter too: "^a" by Diagnostics, and by the front end ".1" and ".2" (modes), ".3" (a
// symbol), ".4" (an identifier) and ".5" (a number).
#pragma once

#include <string>

namespace vantel {

// One enumerator for each row of messages.def, with the row's number.
enum class Message {
#define MESSAGE(name, number, text) name = number,
#define WORD(name, number, text) name = number,
#define SPARE(first, last, shown)
#include "quarvel/driver/messages.def"
};

// Which word raises the length of a mode. The other one lowers it.
enum class LengthNaming { short_raises, long_raises };

// A diagnostic begins with its number in parentheses; a word does not. Only the words for lowered
// and raised modes depend on `naming`.
std::string message_text(Message message, LengthNaming naming = LengthNaming::short_raises);

}  // namespace vantel
