/*
 * Builds message references, tests their class, fills in their text and prints them. The default
 * procedure first has the message translated, then lets the class of the translated entry, not of
 * the one it was given, pick the stream and decide whether the program ends. The level is read at
 * each test, so changing it also affects references made earlier.
 */
#include "osif/messages.h"

#include <cstdlib>

#include "osif/files.h"

namespace osif {

int message_level = 0;
MessageProcedure os_msgproc = ignore_msg;

namespace {

// The number -1 is in no group's range, which lets make_message tell that a number has no
// definition.
constexpr MessageDefinition unset_definition{-1, class_unset, "????"};

bool in_range(int number, const MessageGroup& group) { return number >= 1 && number <= group.size; }

const MessageDefinition& definition_of(int number, const MessageGroup& group) {
  for (auto it = group.definitions.rbegin(); it != group.definitions.rend(); ++it)
    if (it->number == number) return *it;
  return unset_definition;
}

bool has(const MessageRef& message, MessageClass bit) { return (message.msg_class & bit) != 0; }

// Without `verbose`, `minor` hides nothing: class_out_info shows at level 0, class_debug_info only
// from level 2.
bool is_visible(const MessageRef& message) {
  return !has(message, class_bit::verbose) ||
         message_level >= (has(message, class_bit::minor) ? 2 : 1);
}

// Gives the reason for a failure, or null.
const char* fill_placeholders(std::string_view pattern, const MsgParams& params,
                              std::string& text) {
  auto next = params.begin();
  for (const char c : pattern) {
    if (c != '*')
      text += c;
    else if (next == params.end())
      return "insufficient parameters";
    else
      text += *next++;
    // Exactly 2048 characters still pass. Only the pattern is scanned, so a "*" inside a parameter
    // stays as it is.
    if (text.size() > max_message_length) return "message too long";
  }
  return next == params.end() ? nullptr : "too many parameters";
}

void print(const OsFile& file, const MessageEntry& entry) {
  // A failed write is dropped, because reporting it to default_msgproc would lead back here.
  write_buf(file, msg_wants_newline(entry) ? entry.text + '\n' : entry.text, ignore_msg);
}

}  // namespace

// A number out of range keeps its group, so that translate_msg can name the group in its failure
// text. An undefined number within range becomes -1 in direct_call.
MessageRef make_message(int number, const MessageGroup& group) {
  if (!in_range(number, group)) return {number, &group, class_unset};
  const MessageDefinition& definition = definition_of(number, group);
  return {definition.number, definition.number == number ? &group : &direct_call,
          definition.msg_class};
}

bool msg_in_group(const MessageRef& message, const MessageGroup& group) {
  return message.group == &group;
}

MessageEntry translate_msg(const MessageRef& message, const MsgParams& params) {
  const auto failure = [&](const char* reason) {
    return MessageEntry{{message.number, message.group, class_unset},
                        "translate_msg:  " + std::string(message.group->name) + " - " + reason};
  };
  if (msg_in_group(message, direct_call))
    return params.size() == 1 ? MessageEntry{message, params[0]} : failure("UPB params must be 1");
  if (message.number < 0) return failure("unset message number");
  if (!in_range(message.number, *message.group)) return failure("number out of range");

  // The class comes afresh from the definition, so one altered in the caller's reference has no
  // effect on a group message.
  MessageEntry entry{make_message(message.number, *message.group), ""};
  const char* reason =
      fill_placeholders(definition_of(message.number, *message.group).text, params, entry.text);
  return reason ? failure(reason) : entry;
}

bool msg_to_stderr(const MessageRef& message) {
  // class_verbose_error lacks the to_stderr bit and gets here through msg_is_error: at level 0
  // default_msgproc neither prints it nor ends the program.
  return msg_is_unset(message) || has(message, class_bit::to_stderr) || msg_is_error(message);
}

bool msg_is_unset(const MessageRef& message) { return message.msg_class == class_unset; }

bool msg_is_fatal(const MessageRef& message) {
  return msg_is_unset(message) || has(message, class_bit::fatal);
}

bool msg_is_error(const MessageRef& message) {
  return has(message, class_bit::error) && is_visible(message);
}

bool msg_is_warning(const MessageRef& message) {
  return has(message, class_bit::warning) && is_visible(message);
}

bool msg_is_info(const MessageRef& message) {
  return has(message, class_bit::info) && is_visible(message);
}

bool msg_wants_newline(const MessageRef& message) { return !has(message, class_bit::no_newline); }

bool msg_is_verbose(const MessageRef& message) { return has(message, class_bit::verbose); }

void default_msgproc(const MessageRef& message, const MsgParams& params) {
  const MessageEntry entry = translate_msg(message, params);
  if (msg_to_stderr(entry)) {
    update_disk(stdout_file, ignore_msg);  // Keeps the two streams in order where they meet.
    print(stderr_file, entry);
    // A failed translation is unset and therefore ends the program, even if the message was mere
    // information. On POSIX systems the parent sees status 254, the low eight bits of -2.
    if (msg_is_error(entry) || msg_is_fatal(entry)) std::exit(aborted_status);
  } else if (msg_is_info(entry) || msg_is_warning(entry)) {
    print(stdout_file, entry);
  }
}

void ignore_msg(const MessageRef&, const MsgParams&) {}

}  // namespace osif
