// The entry points for files, directories and file names.

#include "osif/files.h"

#include <cerrno>
#include <utility>

#include "osif/entries/bridge.h"
#include "osif/errors.h"
#include "osif/names.h"

using namespace osif::bridge;
using osif::MessageProcedure;

namespace {

// What an OSFILE refers to. It lies in the heap, but the file is open until it is closed.
struct FileRecord {
  // Kept in the record, so file_name can still answer once the file is closed.
  A68_VC name;
  // What the operations go through. After closing it points to nil_file, so it can be followed at
  // any time.
  const osif::OsFile* file;
  osif::OsFile* owned;  // Null for a standard file.
};

struct DirectoryRecord {
  DIR* stream;
};

// Stands for a NIL reference and for a closed file, so the library gets an OsFile in each case and
// reports the misuse through its own messages.
const osif::OsFile nil_file;

FileRecord standard(const osif::OsFile& file) {
  return {A_c_string_view(file.name.c_str()), &file, nullptr};
}

const osif::OsFile& file_of(void* reference) {
  return reference ? *static_cast<FileRecord*>(reference)->file : nil_file;
}

// Lends the program's directory to `operation`, which may close it.
template <typename Operation>
void with_directory(void* reference, const Operation& operation) {
  // A NIL reference works on this local record, so the code below needs no second case and the
  // write at the end goes nowhere.
  DirectoryRecord nil{};
  DirectoryRecord& record = reference ? *static_cast<DirectoryRecord*>(reference) : nil;
  // The handle owns the stream for the length of the operation only.
  osif::OsDirectory directory(record.stream);
  operation(directory);
  // Without the release the handle would close the stream on leaving. Storing what it still holds
  // also keeps a stream that the operation has closed from staying in the record.
  record.stream = directory.release();
}

template <typename Operation>
A68_INT transfer(A_MSGPROC error, const Operation& operation) {
  return static_cast<A68_INT>(reporting(error, operation));
}

void* details_on_heap(const std::optional<osif::FileDetails>& found) {
  // The program sees NIL when there are no details, and the reason goes to its error procedure.
  if (!found) return nullptr;
  // List initialisation refuses a narrowing conversion, so these fields, whose types differ from
  // the record's, are converted openly.
  const auto wide = [](auto field) { return static_cast<A68_LINT>(field); };
  return on_heap(A_FILEDETAILS{found->st_mode, wide(found->st_ino), wide(found->st_dev),
                               wide(found->st_nlink), found->st_uid, found->st_gid, found->st_size,
                               found->st_atime, found->st_mtime, found->st_ctime});
}

// The strings are copied to the collected heap, because the C++ ones in the parts are gone when
// the entry point returns.
void deliver_parts(const osif::FileNameParts& parts, void* result) {
  deliver(A_FILENAMEPARTS{to_a68(parts.whole), to_a68(parts.directory), to_a68(parts.name),
                          to_a68(parts.extension)},
          result);
}

}  // namespace

// These are the library's own values, so a status can be returned by a plain cast, and an access
// mode can be cast back in open_file.
const A68_INT io_done = static_cast<A68_INT>(osif::io_done);
const A68_INT io_end_of_file = static_cast<A68_INT>(osif::io_end_of_file);
const A68_INT io_error = static_cast<A68_INT>(osif::io_error);
const A68_INT io_truncated = static_cast<A68_INT>(osif::io_truncated);

const A68_INT read_access = static_cast<A68_INT>(osif::read_access);
const A68_INT write_access = static_cast<A68_INT>(osif::write_access);
const A68_INT append_access = static_cast<A68_INT>(osif::append_access);
const A68_INT read_update_access = static_cast<A68_INT>(osif::read_update_access);
const A68_INT write_update_access = static_cast<A68_INT>(osif::write_update_access);
const A68_INT append_update_access = static_cast<A68_INT>(osif::append_update_access);

void* stdin_file() {
  // Built at the first call and shared by later ones, so each call gives the same reference. The
  // null owner is what makes close_file only flush it.
  static FileRecord record = standard(osif::stdin_file);
  return &record;
}

void* stdout_file() {
  static FileRecord record = standard(osif::stdout_file);
  return &record;
}

void* stderr_file() {
  static FileRecord record = standard(osif::stderr_file);
  return &record;
}

void* open_file(A68_VC name, A68_INT access, A_MSGPROC error) {
  // Errors are noted while the file is opened and passed on after the C++ objects in here are
  // destroyed, since the program's procedure may leave by a jump.
  return reporting(error, [&](const MessageProcedure& to) -> void* {
    osif::OsFile file = osif::open_file(string_of(name), static_cast<osif::FileAccess>(access), to);
    if (!file) return nullptr;
    // The open file lives outside the collected heap until close_file deletes it. Its name is read
    // through the new object, as the local one has been moved from.
    osif::OsFile* const owned = new osif::OsFile(std::move(file));
    return on_heap(FileRecord{to_a68(owned->name), owned, owned});
  });
}

// A standard file is only flushed, since the library itself goes on using it.
A68_INT close_file(void* file, A_MSGPROC error) {
  return transfer(error, [&](const MessageProcedure& to) {
    FileRecord* const record = static_cast<FileRecord*>(file);
    // The first test is false for NIL and for a closed file, so the record is looked into only
    // when there is one.
    if (file_of(file) && !record->owned) return osif::update_disk(*record->file, to);
    // Stays empty for NIL or a closed file, and the library is then asked to close an empty one.
    osif::OsFile closing;
    if (file_of(file)) {
      closing = std::move(*record->owned);
      // The record is cleared before the file is closed, so it counts as closed even if closing
      // fails, and a second call cannot delete the object again. Other references to the same
      // record see this too.
      delete std::exchange(record->owned, nullptr);
      record->file = &nil_file;
    }
    return osif::close_file(closing, to);
  });
}

A68_INT read_line(void* file, A68_VC buffer, A68_INT* count, A_MSGPROC error) {
  // The library reads straight into the program's buffer, whose length is the limit.
  return transfer(error, [&](const MessageProcedure& to) {
    return osif::read_line(file_of(file), chars_of(buffer), *count, to);
  });
}

A68_INT read_buf(void* file, A68_VC buffer, A68_INT* count, A_MSGPROC error) {
  return transfer(error, [&](const MessageProcedure& to) {
    return osif::read_buf(file_of(file), chars_of(buffer), *count, to);
  });
}

A68_INT write_buf(void* file, A68_VC text, A_MSGPROC error) {
  return transfer(error, [&](const MessageProcedure& to) {
    return osif::write_buf(file_of(file), view_of(text), to);
  });
}

A68_INT set_pos(void* file, A68_LINT position, A_MSGPROC error) {
  return transfer(error, [&](const MessageProcedure& to) {
    return osif::set_pos(file_of(file), position, to);
  });
}

A68_INT get_file_position(void* file, A68_INT* position, A_MSGPROC error) {
  return transfer(error, [&](const MessageProcedure& to) {
    // The library counts in 64 bits and the program in an INT. With a largest INT of
    // 2,147,483,647, position 3,000,000,000 is stored as -1 and reported as an error.
    std::int64_t wide;
    const osif::IoStatus status = osif::get_file_position(file_of(file), wide, to);
    *position = wide <= A_MAX_INT ? static_cast<A68_INT>(wide) : -1;
    // They differ only if the position did not fit. A -1 from the library itself is equal here and
    // keeps its own status.
    if (*position == wide) return status;
    // Set before the call, because the message is made from errno.
    errno = ERANGE;
    osif::raise_errno(osif::OsError::operation_failed, "get_file_position", to);
    return osif::io_error;
  });
}

A68_INT update_disk(void* file, A_MSGPROC error) {
  return transfer(error,
                  [&](const MessageProcedure& to) { return osif::update_disk(file_of(file), to); });
}

A68_INT delete_file(A68_VC name, A_MSGPROC error) {
  return transfer(
      error, [&](const MessageProcedure& to) { return osif::delete_file(string_of(name), to); });
}

A68_INT rename_file(A68_VC from, A68_VC new_name, A_MSGPROC error) {
  return transfer(error, [&](const MessageProcedure& to) {
    return osif::rename_file(string_of(from), string_of(new_name), to);
  });
}

void make_temp_filename(A68_VC directory, A68_VC prefix, A_MSGPROC error, A68_VC* result) {
  *result = reporting(error, [&](const MessageProcedure& to) {
    return to_a68(osif::make_temp_filename(string_of(directory), string_of(prefix), to));
  });
}

// NIL has an empty name.
void file_name(void* file, A68_VC* result) {
  *result = file ? static_cast<FileRecord*>(file)->name : to_a68("");
}

A68_BOOL is_terminal(void* file) { return osif::is_terminal(file_of(file)); }

const char* terminal_name(int) { return "not known"; }

void* A_details_of_name(A68_VC name, A_MSGPROC error) {
  return reporting(error, [&](const MessageProcedure& to) {
    return details_on_heap(osif::get_file_details(string_of(name), to));
  });
}

void* A_details_of_file(void* file, A_MSGPROC error) {
  return reporting(error, [&](const MessageProcedure& to) {
    return details_on_heap(osif::get_file_details(file_of(file), to));
  });
}

void* open_dir(A68_VC name, A_MSGPROC error) {
  return reporting(error, [&](const MessageProcedure& to) -> void* {
    osif::OsDirectory directory = osif::open_dir(string_of(name), to);
    // The release keeps the stream open when the local handle goes. From then on only the record
    // holds it, and the program has to call close_dir.
    return directory ? on_heap(DirectoryRecord{directory.release()}) : nullptr;
  });
}

void read_dir(void* directory, A_MSGPROC error, A68_VC* result) {
  // The entry is stored inside the operation, so it is in place before the error procedure is
  // called and stays there if that jumps away.
  reporting(error, [&](const MessageProcedure& to) {
    with_directory(directory,
                   [&](osif::OsDirectory& open) { *result = to_a68(read_dir(open, to)); });
  });
}

void close_dir(void* directory, A_MSGPROC error) {
  reporting(error, [&](const MessageProcedure& to) {
    // The inner call has an OsDirectory as argument, which brings in the library's function of the
    // same name through the argument's namespace; it is not a call of this one.
    with_directory(directory, [&](osif::OsDirectory& open) { close_dir(open, to); });
  });
}

void split_file_name(A68_VC name, void* result) {
  deliver_parts(osif::split_file_name(view_of(name)), result);
}

void merge_file_names(A68_VC name, A68_VC default_name, void* result) {
  deliver_parts(osif::merge_file_names(view_of(name), view_of(default_name)), result);
}

void expand_file_name(A68_VC name, A68_VC default_name, A_MSGPROC error, void* result) {
  reporting(error, [&](const MessageProcedure& to) {
    // Delivered before the errors are passed on, so the parts are there even if the error
    // procedure does not return.
    deliver_parts(osif::expand_file_name(view_of(name), view_of(default_name), to), result);
  });
}

void split_words(A68_VC first, A68_VC line, void* result) {
  deliver(to_a68(osif::split_words(view_of(first), view_of(line))), result);
}

A68_INT shell_expand(A68_VC text, A68_VC* expanded, A_MSGPROC error) {
  // The text is handed over whatever the outcome, so the caller must look at the returned value to
  // know what it is worth.
  return reporting(error, [&](const MessageProcedure& to) {
    std::string result;
    const osif::Expansion outcome = osif::shell_expand(view_of(text), result, to);
    *expanded = to_a68(result);
    return static_cast<A68_INT>(outcome);
  });
}

A68_INT expand_env_vars(const char* text, char** expanded, A68_BOOL undefined_allowed) {
  std::string result;
  const osif::Expansion outcome = osif::expand_env_vars(text, result, undefined_allowed);
  // For these two outcomes the caller's pointer is left as it was, so the outcome has to be tested
  // before the pointer is used. Otherwise it leads to a string in the collected heap, which the
  // caller does not free.
  if (outcome != osif::Expansion::undefined && outcome != osif::Expansion::too_long)
    *expanded = chars_of(to_a68(result)).data();
  return static_cast<A68_INT>(outcome);
}

// An undefined variable is not allowed here.
A68_INT shell_expand_c(const char* text, char** expanded) {
  return expand_env_vars(text, expanded, false);
}
