// The "UNIX interface" group: the messages by which the library reports the operating system's
// refusals.
#pragma once

#include <string>

#include "osif/messages.h"

namespace osif {

enum class OsError {
  bad_access = 1,
  open_failed = 2,
  close_failed = 11,
  close_nil_file = 12,
  read_buf_failed = 21,
  read_buf_nil_file = 22,
  read_line_failed = 31,
  read_line_nil_file = 32,
  write_failed = 41,
  write_nil_file = 42,
  set_pos_failed = 51,
  set_pos_nil_file = 52,
  update_disk_failed = 61,
  update_disk_nil_file = 62,
  delete_failed = 71,
  execute_failed = 81,
  operation_failed = 99,
  not_implemented = 100,
};

extern const MessageGroup unix_interface;

// Describes the current value of errno.
std::string errno_text();

void raise_os_error(OsError number, const MsgParams& params, const MessageProcedure& error);

// Raises a message whose two parameters are `subject` and the description of errno. A subject that
// would make the message too long to translate is cut short.
void raise_errno(OsError number, std::string_view subject, const MessageProcedure& error);

}  // namespace osif
