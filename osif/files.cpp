/*
 * Wraps C streams, descriptors and directories so that a failure reaches the error procedure and
 * also shows in the result. Most operations first refuse the nil file, then make one library call
 * and pass its outcome to `checked`, which reads errno at once. Line reading is built from
 * next_byte, next_char and read_chars, and whole-file reading from read_buf. Reads and unbuffered
 * writes share one rule for signals: an interrupted transfer delivers them and then continues from
 * where it stopped.
 */
#include "osif/files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <utility>

#include "osif/errors.h"
#include "osif/process.h"
#include "osif/signals.h"
#include "osif/text.h"

namespace osif {
namespace {

using Stream = decltype(OsFile::stream);

IoStatus nil_file_error(OsError number, const MessageProcedure& error) {
  raise_os_error(number, {}, error);
  return io_error;
}

// Call this straight after the operation it judges, since the message is made from the errno that
// the operation left.
IoStatus checked(bool succeeded, OsError number, std::string_view subject,
                 const MessageProcedure& error) {
  if (succeeded) return io_done;
  raise_errno(number, subject, error);
  return io_error;
}

// "e" keeps the file from child programs.
const char* open_mode(FileAccess access) {
  // The "r" modes need an existing file, the "w" modes empty it or create it, and the "a" modes
  // write at its end. "+" allows both reading and writing.
  switch (access) {
    case read_access: return "re";
    case write_access: return "we";
    case append_access: return "ae";
    case read_update_access: return "r+e";
    case write_update_access: return "w+e";
    case append_update_access: return "a+e";
  }
  // Reached only by a value outside the enumeration. fopen refuses the empty mode, so open_file
  // then reports a failure.
  return "";
}

// After a read that came short: whether a signal was the cause and the read should go on.
bool resumes(std::FILE* stream) {
  // The error flag is tested first, because errno means nothing after a plain end of file.
  if (!std::ferror(stream) || errno != EINTR) return false;
  // Without this the flag would outlive the interruption, and a later end of file would look like
  // an error.
  std::clearerr(stream);
  deliver_signals();
  return true;
}

int next_byte(std::FILE* stream) {
  int c;
  // getc_unlocked takes no lock on the stream, so two threads must not read the same file at once.
  do c = getc_unlocked(stream);
  while (c == EOF && resumes(stream));
  return c;
}

// The same, but "\r\n" is one newline.
int next_char(std::FILE* stream) {
  const int c = next_byte(stream);
  if (c != '\r') return c;
  // One character of look-ahead decides: "\r\n" gives '\n', while for "\rx" the 'x' is pushed back
  // and '\r' is returned. At the end of the file `after` is EOF, which ungetc ignores.
  const int after = next_byte(stream);
  if (after == '\n') return after;
  std::ungetc(after, stream);
  return c;
}

// Hands `store` the characters of the line, at most `room` of them.
template <typename Store>
IoStatus read_chars(const OsFile& file, std::size_t room, Store store,
                    const MessageProcedure& error) {
  if (!file) return nil_file_error(OsError::read_line_nil_file, error);
  std::FILE* const stream = file.stream.get();
  // The flags of a C stream stay set until cleared, and the tests below must see only what this
  // call causes.
  std::clearerr(stream);
  for (std::size_t count = 0; count < room; ++count) {
    const int c = next_char(stream);
    if (c == '\n') return io_done;
    if (c == EOF) {
      if (std::ferror(stream)) return checked(false, OsError::read_line_failed, file.name, error);
      // A last line without a newline still counts as a line. For a file that holds just "ab", the
      // first call gives "ab" with io_done and the next gives io_end_of_file.
      return count == 0 ? io_end_of_file : io_done;
    }
    store(static_cast<char>(c));
  }
  // The room ran out before a newline was seen. With no room at all, nothing is read.
  return io_truncated;
}

// A stream drops its buffer when a signal interrupts a write, so while that can happen the text
// goes past the buffer. Writes to a disk are never interrupted.
bool may_be_interrupted(std::FILE* stream) {
  // If fstat fails, the answer is false and the write takes the ordinary buffered way.
  FileDetails details;
  return signals_are_caught() && fstat(fileno(stream), &details) == 0 && !S_ISREG(details.st_mode);
}

}  // namespace

// These are const, so they cannot be given to close_file, and Closer leaves their streams open
// when the program ends.
const OsFile stdin_file{"<stdin>", Stream(stdin)};
const OsFile stdout_file{"<stdout>", Stream(stdout)};
const OsFile stderr_file{"<stderr>", Stream(stderr)};

void OsFile::Closer::operator()(std::FILE* stream) const {
  if (stream != stdin && stream != stdout && stream != stderr) std::fclose(stream);
}

OsFile open_file(const std::string& name, FileAccess access, const MessageProcedure& error) {
  Stream stream(std::fopen(name.c_str(), open_mode(access)));
  if (stream) return {name, std::move(stream)};
  raise_errno(OsError::open_failed, name, error);
  return {};
}

IoStatus close_file(OsFile& file, const MessageProcedure& error) {
  if (!file) return nil_file_error(OsError::close_nil_file, error);
  // The name is moved out for the message, which leaves the file fully nil even if closing fails.
  const std::string name = std::exchange(file.name, {});
  // release() keeps Closer from closing the stream a second time. fclose also writes out buffered
  // text, so a full disk may show only here.
  return checked(std::fclose(file.stream.release()) == 0, OsError::close_failed, name, error);
}

const std::string& file_name(const OsFile& file) { return file.name; }

bool is_terminal(const OsFile&) { return true; }

IoStatus read_line(const OsFile& file, std::span<char> buffer, int& count,
                   const MessageProcedure& error) {
  int stored = 0;
  // The test for an empty buffer keeps size() - 1 from wrapping round to a huge room. With a
  // buffer of 4, the line "abcd" gives "abc" and io_truncated, then "d" and io_done. No terminator
  // is stored, and on an error `count` keeps its old value.
  const IoStatus status = read_chars(
      file, buffer.empty() ? 0 : buffer.size() - 1, [&](char c) { buffer[stored++] = c; }, error);
  if (status != io_error) count = stored;
  return status;
}

IoStatus read_line(const OsFile& file, std::string& line, const MessageProcedure& error) {
  line.clear();
  return read_chars(
      file, std::numeric_limits<std::size_t>::max(), [&](char c) { line += c; }, error);
}

IoStatus read_buf(const OsFile& file, std::span<char> buffer, int& count,
                  const MessageProcedure& error) {
  if (!file) return nil_file_error(OsError::read_buf_nil_file, error);
  std::FILE* const stream = file.stream.get();
  std::clearerr(stream);
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    // Reading goes on behind what has already arrived, so an interruption loses no bytes.
    filled += std::fread(buffer.data() + filled, 1, buffer.size() - filled, stream);
    if (!resumes(stream)) break;
  }
  count = static_cast<int>(filled);
  // A full buffer is io_done even when the file ends exactly there. A file of 10 bytes read
  // through a buffer of 4 gives 4, 4 and then 2 with io_end_of_file.
  if (filled == buffer.size()) return io_done;
  if (!std::ferror(stream)) return io_end_of_file;
  return checked(false, OsError::read_buf_failed, file.name, error);
}

bool write_all(int descriptor, std::string_view text) {
  while (!text.empty()) {
    // write may accept only part of the text. If 6 of 10 bytes are taken, the loop goes round
    // again with the other 4.
    const ssize_t written = write(descriptor, text.data(), text.size());
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) text.remove_prefix(written);
    // Reached after an interruption or a partial write, so signals are delivered before the next
    // attempt, which might block.
    if (!text.empty()) deliver_signals();
  }
  return true;
}

IoStatus write_buf(const OsFile& file, std::string_view text, const MessageProcedure& error) {
  if (!file) return nil_file_error(OsError::write_nil_file, error);
  if (text.empty()) return io_done;
  std::FILE* const stream = file.stream.get();
  // The direct way flushes first, so that text buffered by earlier writes does not come out after
  // this one.
  const bool written = may_be_interrupted(stream)
                           ? std::fflush(stream) == 0 && write_all(fileno(stream), text)
                           : std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return checked(written, OsError::write_failed, file.name, error);
}

IoStatus update_disk(const OsFile& file, const MessageProcedure& error) {
  if (!file) return nil_file_error(OsError::update_disk_nil_file, error);
  // fflush passes the buffer to the operating system, which decides when the bytes reach the disk.
  return checked(std::fflush(file.stream.get()) == 0, OsError::update_disk_failed, file.name,
                 error);
}

IoStatus set_pos(const OsFile& file, std::int64_t position, const MessageProcedure& error) {
  if (!file) return nil_file_error(OsError::set_pos_nil_file, error);
  return checked(std::fseek(file.stream.get(), position, SEEK_SET) == 0, OsError::set_pos_failed,
                 file.name, error);
}

IoStatus get_file_position(const OsFile& file, std::int64_t& position,
                           const MessageProcedure& error) {
  // The nil file makes no system call, so errno is set beforehand for the message to read "invalid
  // file descriptor".
  errno = EBADF;
  position = file ? std::ftell(file.stream.get()) : -1;
  return checked(position >= 0, OsError::operation_failed, "get_file_position", error);
}

// Only an ordinary file is read whole. A directory fails in the read, as it always has.
std::optional<std::string> read_file(const std::string& name, const MessageProcedure& error) {
  // Tested before opening, because opening a pipe for reading waits until somebody opens it for
  // writing.
  if (is_device_or_pipe(name)) {
    raise_os_error(OsError::open_failed, {name, "not an ordinary file"}, error);
    return std::nullopt;
  }
  const OsFile file = open_file(name, read_access, error);
  if (!file) return std::nullopt;
  std::string text;
  char chunk[1 << 16];
  // io_done means a full chunk with perhaps more to come. The last, shorter chunk arrives with
  // io_end_of_file and is still appended: 70,000 bytes come as 65,536 and 4,464.
  for (IoStatus status = io_done; status == io_done;) {
    int count = 0;
    status = read_buf(file, chunk, count, error);
    if (status == io_error) return std::nullopt;
    text.append(chunk, count);
  }
  return text;
}

std::optional<std::string> read_text_file(const std::string& name, const MessageProcedure& error) {
  std::optional<std::string> text = read_file(name, error);
  if (!text || text->find('\r') == text->npos) return text;
  std::string lines;
  // Only a '\r' directly before '\n' is dropped, so "a\r\nb\rc" becomes "a\nb\rc". At the last
  // character compare sees just one character, so a final '\r' is kept.
  for (std::size_t i = 0; i < text->size(); ++i)
    if (text->compare(i, 2, "\r\n") != 0) lines += (*text)[i];
  return lines;
}

// std::remove also deletes a directory, provided that it is empty.
IoStatus delete_file(const std::string& name, const MessageProcedure& error) {
  return checked(std::remove(name.c_str()) == 0, OsError::delete_failed, name, error);
}

IoStatus rename_file(const std::string& from, const std::string& to,
                     const MessageProcedure& error) {
  return checked(std::rename(from.c_str(), to.c_str()) == 0, OsError::operation_failed,
                 "rename_file", error);
}

std::string make_temp_filename(const std::string& directory, const std::string& prefix,
                               const MessageProcedure& error) {
  std::string name = directory.empty() ? get_env("TMPDIR") : directory;
  if (name.empty()) name = P_tmpdir;
  if (!name.ends_with('/')) name += '/';
  name += prefix + "XXXXXX";
  // mkstemp replaces the six X's inside `name` and creates the file in the same step, so no other
  // program can take the name in between.
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) {
    raise_errno(OsError::operation_failed, "make_temp_filename", error);
    return "";
  }
  // Only the descriptor is given up. The file stays, and deleting it is left to the caller.
  close(descriptor);
  return name;
}

std::optional<FileDetails> get_file_details(const std::string& name,
                                            const MessageProcedure& error) {
  FileDetails details;
  if (stat(name.c_str(), &details) == 0) return details;
  // Three outcomes: a refused search is an error, a missing name or path component is silent, and
  // any other failure is raised as direct_unset.
  if (errno == EACCES)
    error(direct_error,
          {"get_file_details:  search permission is denied for filename " + in_quotes(name)});
  else if (errno != ENOENT && errno != ENOTDIR)
    error(direct_unset, {"get_file_details:  'stat' failed on " + in_quotes(name)});
  return std::nullopt;
}

bool is_device_or_pipe(const std::string& name) {
  // A name that cannot be examined counts as neither, which leaves the later open to report the
  // reason.
  const std::optional<FileDetails> details = get_file_details(name, ignore_msg);
  return details && !S_ISREG(details->st_mode) && !S_ISDIR(details->st_mode);
}

std::optional<FileDetails> get_file_details(const OsFile& file, const MessageProcedure& error) {
  FileDetails details;
  if (file && fstat(fileno(file.stream.get()), &details) == 0) return details;
  error(direct_unset, {"get_file_details:  'fstat' failed on file parameter"});
  return std::nullopt;
}

void DirectoryCloser::operator()(DIR* directory) const { closedir(directory); }

OsDirectory open_dir(const std::string& name, const MessageProcedure& error) {
  OsDirectory directory(opendir(name.c_str()));
  if (!directory) raise_errno(OsError::operation_failed, "open_dir", error);
  return directory;
}

void close_dir(OsDirectory& directory, const MessageProcedure& error) {
  errno = EBADF;
  // release() comes before closedir, so DirectoryCloser does not close it again. A null directory
  // is reported through the errno set above.
  checked(directory && closedir(directory.release()) == 0, OsError::operation_failed, "close_dir",
          error);
}

std::string read_dir(const OsDirectory& directory, const MessageProcedure& error) {
  errno = directory ? ENOENT : EBADF;  // The end of a directory leaves errno alone.
  // The name is copied into a string, because the next readdir may overwrite the entry.
  if (const dirent* entry = directory ? readdir(directory.get()) : nullptr) return entry->d_name;
  raise_errno(OsError::operation_failed, "read_dir", error);
  return "";
}

}  // namespace osif
