/*
 * Turns failures of system calls into messages and hands them to the caller's error procedure. A
 * constant table gives each OsError its class and its text, where each "*" stands for a parameter.
 * raise_errno describes errno, shortens an overlong subject and passes both to raise_os_error,
 * which builds the message from the group. The description depends on errno, so raise_errno must
 * be called before anything else can change it.
 */
#include "osif/errors.h"

#include <cerrno>

namespace osif {
namespace {

// The highest number in OsError is 100, so a new error with a larger number needs a larger table.
// The numbers have gaps, and only those listed below have a definition.
constexpr int table_size = 100;

// Leaves room for the words of any message here, and for any description of errno.
constexpr std::size_t max_subject_length = max_message_length - 100;

// Being constexpr, this lets the whole table be built at compile time, which the constinit group
// below requires.
constexpr MessageDefinition define(OsError number, MessageClass msg_class, std::string_view text) {
  return {static_cast<int>(number), msg_class, text};
}

using enum OsError;

// clang-format off
constexpr MessageDefinition definitions[] = {
  define(bad_access,           class_unset,   "'open_file(*)' failed: out of range FILEACCESS(*)"),
  define(open_failed,          class_error,   "error opening file \"*\" - *"),
  define(close_failed,         class_warning, "error closing file \"*\" - *"),
  define(close_nil_file,       class_warning, "'nil_file passed to 'close_file'"),
  define(read_buf_failed,      class_error,   "error reading buffer from file \"*\" - *"),
  define(read_buf_nil_file,    class_unset,   "'nil_file passed to 'read_buf'"),
  define(read_line_failed,     class_error,   "error readline line from file \"*\" - *"),
  define(read_line_nil_file,   class_unset,   "'nil_file passed to 'read_line'"),
  define(write_failed,         class_error,   "error writing to file \"*\" - *"),
  define(write_nil_file,       class_unset,   "'nil_file passed to 'write_buf'"),
  define(set_pos_failed,       class_error,   "error setting file position in file \"*\" - *"),
  define(set_pos_nil_file,     class_unset,   "'nil_file passed to 'set_pos'"),
  define(update_disk_failed,   class_error,   "error updating disk for file \"*\" - *"),
  define(update_disk_nil_file, class_unset,   "'nil_file passed to 'update_disk'"),
  define(delete_failed,        class_error,   "error deleting file \"*\" - *"),
  define(execute_failed,       class_warning, "error executing the command \"*\" - *"),
  define(operation_failed,     class_warning, "error in '*' ('*')"),
  define(not_implemented,      class_warning, "'*' not yet implemented"),
};

// Searched from the top by errno_text. A code that is not listed is still reported, by its number.
constexpr struct { int number; const char* text; } errno_names[] = {
  {E2BIG,        "E2BIG"},
  {EACCES,       "search permission is denied"},
  {EAGAIN,       "EAGAIN"},
  {EBADF,        "invalid file descriptor"},
  {EBUSY,        "directory is in use"},
  {ECHILD,       "ECHILD"},
  {EDEADLK,      "EDEADLK"},
  {EDOM,         "argument outside permitted domain"},
  {EEXIST,       "file already exists"},
  {EFAULT,       "EFAULT"},
  {EFBIG,        "maximum file size exceeded"},
  {EINTR,        "interrupted by a signal"},
  {EINVAL,       "invalid argument"},
  {EIO,          "IO error"},
  {EISDIR,       "invalid directory operation"},
  {EMFILE,       "too many file descriptors"},
  {EMLINK,       "too many links"},
  {ENAMETOOLONG, "file name is too long"},
  {ENFILE,       "too many files are open"},
  {ENODEV,       "no such device"},
  {ENOENT,       "file or directory does not exist"},
  {ENOEXEC,      "unsuitable file for execution"},
  {ENOLCK,       "no locks available"},
  {ENOMEM,       "no memory available"},
  {ENOSPC,       "no space left on disk"},
  {ENOSYS,       "ENOSYS"},
  {ENOTDIR,      "component of path is not a directory"},
  {ENOTEMPTY,    "directory is not empty"},
  {ENOTTY,       "terminal type file expected"},
  {ENXIO,        "no such device, or device not ready"},
  {EPERM,        "operation is not permitted"},
  {EPIPE,        "write to a pipe without a reader"},
  {ERANGE,       "result is too large"},
  {EROFS,        "read-only file system"},
  {ESPIPE,       "ESPIPE"},
  {ESRCH,        "no such process"},
  {EXDEV,        "XDEV"},
};
// clang-format on

}  // namespace

// constinit guarantees that the group is ready before any code runs, so a static initialiser
// elsewhere can already raise these messages.
constinit const MessageGroup unix_interface{"UNIX interface", table_size, definitions};

std::string errno_text() {
  // Copied once, so the search and the fallback text speak of the same failure.
  const int number = errno;
  for (const auto& name : errno_names)
    if (name.number == number) return name.text;
  // A code without an entry, such as 110, gives: failed with "errno" = 110.
  return "failed with \"errno\" = " + std::to_string(number);
}

// The parameters must match the "*" marks of the definition in number and order. open_failed takes
// a file name and a reason, while the nil file messages take none.
void raise_os_error(OsError number, const MsgParams& params, const MessageProcedure& error) {
  error(make_message(static_cast<int>(number), unix_interface), params);
}

void raise_errno(OsError number, std::string_view subject, const MessageProcedure& error) {
  // Taken first, because the string building below may allocate memory and so disturb errno.
  const std::string reason = errno_text();
  // A subject of exactly max_subject_length characters stays whole. A longer one is cut to that
  // length and gains three dots, which come out of the 100 characters held in reserve.
  const char* const omission = subject.size() > max_subject_length ? "..." : "";
  raise_os_error(number, {std::string(subject.substr(0, max_subject_length)) + omission, reason},
                 error);
}

}  // namespace osif
