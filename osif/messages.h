// Numbered messages, and the procedures that receive them.
//
// Nothing in the library prints or stops by itself. An operation that fails hands a reference to a
// message, with the texts for its "*" placeholders, to a procedure chosen by its caller, and shows
// the failure in its result if that procedure returns. The procedure may also throw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace osif {

// How grave a message is and where it goes: a set of the bits below.
using MSGCLASS = std::uint32_t;

namespace class_bit {
constexpr MSGCLASS fatal = 1;
constexpr MSGCLASS error = 2;
constexpr MSGCLASS warning = 4;
constexpr MSGCLASS info = 8;
constexpr MSGCLASS to_stderr = 16;
constexpr MSGCLASS minor = 32;    // Together with `verbose`: shown from message level 2 on.
constexpr MSGCLASS verbose = 64;  // Shown from message level 1 on.
constexpr MSGCLASS no_newline = 128;
}  // namespace class_bit

constexpr MSGCLASS class_unset = 0;  // A fault of the program itself; counts as fatal.
constexpr MSGCLASS class_fatal = class_bit::fatal | class_bit::to_stderr;
constexpr MSGCLASS class_error = class_bit::error | class_bit::to_stderr;
constexpr MSGCLASS class_warning = class_bit::warning | class_bit::to_stderr;
constexpr MSGCLASS class_info = class_bit::info | class_bit::to_stderr;
constexpr MSGCLASS class_out_warning = class_bit::warning | class_bit::minor;
constexpr MSGCLASS class_out_info = class_bit::info | class_bit::minor;
constexpr MSGCLASS class_out_warning_nonl = class_out_warning | class_bit::no_newline;
constexpr MSGCLASS class_out_info_nonl = class_out_info | class_bit::no_newline;
constexpr MSGCLASS class_verbose_error = class_bit::error | class_bit::verbose;
constexpr MSGCLASS class_verbose_warning = class_bit::warning | class_bit::verbose;
constexpr MSGCLASS class_verbose_info = class_bit::info | class_bit::verbose;
constexpr MSGCLASS class_debug_warning = class_verbose_warning | class_bit::minor;
constexpr MSGCLASS class_debug_info = class_verbose_info | class_bit::minor;

struct MSGDEF {
  int number;
  MSGCLASS msg_class;
  std::string_view text;
};

// A group is known by its address, so define each one once. Of two definitions of one number the
// later holds, and those outside 1 to `size` are ignored.
struct MESSAGEGROUP {
  std::string_view name;
  int size;
  std::span<const MSGDEF> definitions;
};

struct MSGREF {
  int number;
  const MESSAGEGROUP* group;
  MSGCLASS msg_class;
};

// A message with its placeholders filled.
struct MSGENTRY : MSGREF {
  std::string text;
};

using MsgParams = std::vector<std::string>;
using MSGPROC = std::function<void(const MSGREF&, const MsgParams&)>;

// Direct calls carry their whole text as the one parameter: error(direct_error, {"No such file"}).
inline constexpr MESSAGEGROUP direct_call{"direct call", 0, {}};
constexpr MSGREF direct_message(MSGCLASS msg_class) { return {0, &direct_call, msg_class}; }

constexpr MSGREF direct_unset = direct_message(class_unset);
constexpr MSGREF direct_fatal = direct_message(class_fatal);
constexpr MSGREF direct_error = direct_message(class_error);
constexpr MSGREF direct_warning = direct_message(class_warning);
constexpr MSGREF direct_info = direct_message(class_info);
constexpr MSGREF direct_out_warning = direct_message(class_out_warning);
constexpr MSGREF direct_out_info = direct_message(class_out_info);
constexpr MSGREF direct_out_warning_nonl = direct_message(class_out_warning_nonl);
constexpr MSGREF direct_out_info_nonl = direct_message(class_out_info_nonl);
constexpr MSGREF direct_verbose_error = direct_message(class_verbose_error);
constexpr MSGREF direct_verbose_warning = direct_message(class_verbose_warning);
constexpr MSGREF direct_verbose_info = direct_message(class_verbose_info);
constexpr MSGREF direct_debug_warning = direct_message(class_debug_warning);
constexpr MSGREF direct_debug_info = direct_message(class_debug_info);

MSGREF make_message(int number, const MESSAGEGROUP& group);
bool msg_in_group(const MSGREF& message, const MESSAGEGROUP& group);

// The limit on a group message with its placeholders filled. Direct calls have none.
constexpr std::size_t max_message_length = 2048;

// A translation that fails comes back in `class_unset`, with a text that says why.
MSGENTRY translate_msg(const MSGREF& message, const MsgParams& params);

// Errors, warnings and information count only while they are visible at `message_level`.
bool msg_to_stderr(const MSGREF& message);
bool msg_is_unset(const MSGREF& message);
bool msg_is_fatal(const MSGREF& message);
bool msg_is_error(const MSGREF& message);
bool msg_is_warning(const MSGREF& message);
bool msg_is_info(const MSGREF& message);
bool msg_wants_newline(const MSGREF& message);
bool msg_is_verbose(const MSGREF& message);

// The exit status of a program that a fatal message or an error has ended.
constexpr int aborted_status = -2;

// Prints the message where its class says, and ends the program if it is fatal or an error.
void default_msgproc(const MSGREF& message, const MsgParams& params);

// For callers that test the result instead.
void ignore_msg(const MSGREF& message, const MsgParams& params);

// These two belong to the process, since signals and translated programs reach them too.
// Operations without an error parameter report to `os_msgproc`: `ignore_msg` until `init_osif`
// makes it `default_msgproc`.
extern "C" int message_level;
extern MSGPROC os_msgproc;

}  // namespace osif
