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
using MessageClass = std::uint32_t;

namespace class_bit {
constexpr MessageClass fatal = 1;
constexpr MessageClass error = 2;
constexpr MessageClass warning = 4;
constexpr MessageClass info = 8;
constexpr MessageClass to_stderr = 16;
constexpr MessageClass minor = 32;    // Together with `verbose`: shown from message level 2 on.
constexpr MessageClass verbose = 64;  // Shown from message level 1 on.
constexpr MessageClass no_newline = 128;
}  // namespace class_bit

constexpr MessageClass class_unset = 0;  // A fault of the program itself; counts as fatal.
constexpr MessageClass class_fatal = class_bit::fatal | class_bit::to_stderr;
constexpr MessageClass class_error = class_bit::error | class_bit::to_stderr;
constexpr MessageClass class_warning = class_bit::warning | class_bit::to_stderr;
constexpr MessageClass class_info = class_bit::info | class_bit::to_stderr;
constexpr MessageClass class_out_warning = class_bit::warning | class_bit::minor;
constexpr MessageClass class_out_info = class_bit::info | class_bit::minor;
constexpr MessageClass class_out_warning_nonl = class_out_warning | class_bit::no_newline;
constexpr MessageClass class_out_info_nonl = class_out_info | class_bit::no_newline;
constexpr MessageClass class_verbose_error = class_bit::error | class_bit::verbose;
constexpr MessageClass class_verbose_warning = class_bit::warning | class_bit::verbose;
constexpr MessageClass class_verbose_info = class_bit::info | class_bit::verbose;
constexpr MessageClass class_debug_warning = class_verbose_warning | class_bit::minor;
constexpr MessageClass class_debug_info = class_verbose_info | class_bit::minor;

struct MessageDefinition {
  int number;
  MessageClass msg_class;
  std::string_view text;
};

// A group is known by its address, so define each one once. Of two definitions of one number the
// later holds, and those outside 1 to `size` are ignored.
struct MessageGroup {
  std::string_view name;
  int size;
  std::span<const MessageDefinition> definitions;
};

struct MessageRef {
  int number;
  const MessageGroup* group;
  MessageClass msg_class;
};

// A message with its placeholders filled.
struct MessageEntry : MessageRef {
  std::string text;
};

using MsgParams = std::vector<std::string>;
using MessageProcedure = std::function<void(const MessageRef&, const MsgParams&)>;

// Direct calls carry their whole text as the one parameter: error(direct_error, {"No such file"}).
inline constexpr MessageGroup direct_call{"direct call", 0, {}};
constexpr MessageRef direct_message(MessageClass msg_class) { return {0, &direct_call, msg_class}; }

constexpr MessageRef direct_unset = direct_message(class_unset);
constexpr MessageRef direct_fatal = direct_message(class_fatal);
constexpr MessageRef direct_error = direct_message(class_error);
constexpr MessageRef direct_warning = direct_message(class_warning);
constexpr MessageRef direct_info = direct_message(class_info);
constexpr MessageRef direct_out_warning = direct_message(class_out_warning);
constexpr MessageRef direct_out_info = direct_message(class_out_info);
constexpr MessageRef direct_out_warning_nonl = direct_message(class_out_warning_nonl);
constexpr MessageRef direct_out_info_nonl = direct_message(class_out_info_nonl);
constexpr MessageRef direct_verbose_error = direct_message(class_verbose_error);
constexpr MessageRef direct_verbose_warning = direct_message(class_verbose_warning);
constexpr MessageRef direct_verbose_info = direct_message(class_verbose_info);
constexpr MessageRef direct_debug_warning = direct_message(class_debug_warning);
constexpr MessageRef direct_debug_info = direct_message(class_debug_info);

MessageRef make_message(int number, const MessageGroup& group);
bool msg_in_group(const MessageRef& message, const MessageGroup& group);

// The limit on a group message with its placeholders filled. Direct calls have none.
constexpr std::size_t max_message_length = 2048;

// A translation that fails comes back in `class_unset`, with a text that says why.
MessageEntry translate_msg(const MessageRef& message, const MsgParams& params);

// Errors, warnings and information count only while they are visible at `message_level`.
bool msg_to_stderr(const MessageRef& message);
bool msg_is_unset(const MessageRef& message);
bool msg_is_fatal(const MessageRef& message);
bool msg_is_error(const MessageRef& message);
bool msg_is_warning(const MessageRef& message);
bool msg_is_info(const MessageRef& message);
bool msg_wants_newline(const MessageRef& message);
bool msg_is_verbose(const MessageRef& message);

// The exit status of a program that a fatal message or an error has ended.
constexpr int aborted_status = -2;

// Prints the message where its class says, and ends the program if it is fatal or an error.
void default_msgproc(const MessageRef& message, const MsgParams& params);

// For callers that test the result instead.
void ignore_msg(const MessageRef& message, const MsgParams& params);

// These two belong to the process, since signals and translated programs reach them too.
// Operations without an error parameter report to `os_msgproc`: `ignore_msg` until `init_osif`
// makes it `default_msgproc`.
extern "C" int message_level;
extern MessageProcedure os_msgproc;

}  // namespace osif
