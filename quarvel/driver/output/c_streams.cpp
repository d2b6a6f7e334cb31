/*
 * Collects C text in numbered streams and weaves them into one string at the end. A stream's text
 * stays in memory or, under the file policy, moves to a temporary file after each put outside a
 * hold, while switches and revisable pieces are kept as offsets into the stream's whole text.
 * `assemble` loads the files again, patches in the revised pieces and follows the switches from
 * the head stream. With the `check` option no stream is opened or filled.
 */
#include "quarvel/driver/output/c_streams.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "quarvel/driver/input/files.h"
#include "quarvel/driver/output/c_strings.h"

namespace vantel {
namespace {

// From this debug level on, the temporary files are left for inspection.
constexpr int keep_files_level = 5;

void stream_write_error(const osif::MessageRef& message, const osif::MsgParams& params) {
  fatal_message(Message::stream_write_error, {osif::translate_msg(message, params).text});
}

}  // namespace

CStreams::CStreams(const Options& options, const SourcePosition& position)
    : options_(options), position_(position) {}

// The files go first, since `rmdir` removes only an empty directory. At the debug level that keeps
// the files, both stay.
CStreams::~CStreams() {
  if (options_.trace_level("coutput") >= keep_files_level) return;
  for (const std::string& name : temporary_files_) osif::delete_file(name, osif::ignore_msg);
  if (!directory_.empty()) rmdir(directory_.c_str());
}

void CStreams::put_switch(int stream, int target) {
  if (options_.check) return;
  Stream& from = open(stream);
  ASSERT("no switch in a held stream", from.held.empty());
  from.switches.push_back({from.spilled + from.text.size(), target});
}

void CStreams::hold(int stream) {
  if (!options_.check) open(stream).held.emplace_back();
}

std::size_t CStreams::holds(int stream) const {
  return stream < std::ssize(streams_) ? streams_[stream].held.size() : 0;
}

std::size_t CStreams::held_size(int stream) const {
  return holds(stream) > 0 ? streams_[stream].held.back().size() : 0;
}

std::string CStreams::release(int stream) {
  if (options_.check) return "";
  Stream& held = open(stream);
  ASSERT("release of a stream that is not held", !held.held.empty());
  std::string text = std::move(held.held.back());
  held.held.pop_back();
  return text;
}

std::size_t CStreams::put_revisable(int stream, std::string_view text) {
  std::size_t offset = 0;
  if (!options_.check) {
    const Stream& target = open(stream);
    ASSERT("no revisable piece in a held stream", target.held.empty());
    // Taken before the put, so that it marks where the piece starts, not where it ends.
    offset = target.spilled + target.text.size();
  }
  put(stream, text);
  revisables_.push_back({stream, offset, std::string(text)});
  return revisables_.size() - 1;
}

// Changes only the record; the stream's text gets the final wording in `assemble`, as the first
// wording may already be in a file. The equal length keeps the offsets of later switches and
// pieces right.
void CStreams::revise(std::size_t piece, std::string_view text) {
  Revisable& revisable = revisables_.at(piece);
  ASSERT("revised piece keeps its length", text.size() == revisable.text.size());
  revisable.text = text;
}

// For example, the head stream holds "ab" with a switch to stream 4 after "a", and stream 4 holds
// "xy" with a switch back after "x". The result is "axb": the resumed head stream has no switch
// left, so reading ends with it and "y" is left out.
std::string CStreams::assemble() {
  struct Cursor {
    std::size_t offset = 0;
    std::size_t switches_taken = 0;
  };
  std::vector<Cursor> cursors(streams_.size());

  std::size_t length = 0;
  for (std::size_t k = 0; k < streams_.size(); ++k) {
    if (streams_[k].file) read_back(static_cast<int>(k));
    length += streams_[k].text.size();
  }
  // This has to follow the reading back, for until then a stream with a file has no text in memory
  // to patch.
  for (const Revisable& piece : revisables_)
    streams_[piece.stream].text.replace(piece.offset, piece.text.size(), piece.text);

  std::string text;
  text.reserve(length);
  for (std::size_t k = head_stream;;) {
    ASSERT("attempt to read unwritten stream", k < streams_.size() && streams_[k].opened);
    const Stream& stream = streams_[k];
    Cursor& cursor = cursors[k];
    if (cursor.switches_taken == stream.switches.size()) {
      text.append(stream.text, cursor.offset);
      return text;
    }

    const Switch& next = stream.switches[cursor.switches_taken++];
    text.append(stream.text, cursor.offset, next.offset - cursor.offset);
    cursor.offset = next.offset;
    k = next.target;
  }
}

void CStreams::append(std::string& text, Newline) const {
  text += '\n';
  if (!options_.line_directives) return;
  text += "#line " + std::to_string(std::max(position_.line_count, 1)) + " \"" +
          c_string_text(options_.source_leaf()) + "\"\n";
}

// Growing the vector can move the streams, so a reference from an earlier call may no longer hold
// once a higher number is opened.
CStreams::Stream& CStreams::open(int stream) {
  if (stream >= std::ssize(streams_)) streams_.resize(stream + 1);
  Stream& entry = streams_[stream];
  if (!entry.opened && options_.c_stream_policy == CStreamPolicy::file) create_file(stream);
  entry.opened = true;
  return entry;
}

// The files go in a directory of their own that only this user can enter, so that no file of the
// same name, and no link that someone has planted, is ever written or removed.
void CStreams::create_file(int stream) {
  if (directory_.empty()) {
    std::string name = options_.output_name(".streams-XXXXXX");
    if (!mkdtemp(name.data())) fatal_message(Message::cannot_create_stream, {name});
    directory_ = name;
  }
  const std::string name = stream_file_name(stream);
  osif::OsFile& file = streams_[stream].file;
  file = osif::open_file(name, osif::write_access, osif::ignore_msg);
  if (!file) fatal_message(Message::cannot_create_stream, {name});
  temporary_files_.push_back(name);
}

// Adds to the count before the text is cleared, so that `spilled` plus the text in memory remains
// the stream's length.
void CStreams::spill(Stream& stream) {
  osif::write_buf(stream.file, stream.text, stream_write_error);
  stream.spilled += stream.text.size();
  stream.text.clear();
}

void CStreams::read_back(int stream) {
  Stream& entry = streams_[stream];
  osif::close_file(entry.file, stream_write_error);

  const osif::OsFile file = open_input(stream_file_name(stream));
  if (!file) fatal_message(Message::cannot_read_stream, {std::to_string(stream)});
  std::optional<std::string> text = read_text(file, entry.spilled);
  // With a file of another length, the recorded offsets would no longer fit the text.
  if (!text || text->size() != entry.spilled)
    fatal_message(Message::stream_read_error, {file.name});
  entry.text = std::move(*text);
}

std::string CStreams::stream_file_name(int stream) const {
  return directory_ + "/" + options_.base_name() + "." + std::to_string(stream);
}

}  // namespace vantel
