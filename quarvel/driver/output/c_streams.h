// The C text while it is being made. The code generator writes to many numbered streams at once,
// and puts switches into them that say how they weave into one file. A switch is not an inclusion:
// reading goes on in the other stream where it last stopped, and comes back only by another switch.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "osif/files.h"
#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/output/stream_numbers.h"
#include "quarvel/driver/records/options.h"

namespace vantel {

// Ends a line of C. Unlike "\n", it is followed by a line directive if those are asked for.
inline constexpr struct Newline {
} newline;

class CStreams {
 public:
  CStreams(const Options& options, const SourcePosition& position);
  ~CStreams();  // Removes the temporary files.
  CStreams(const CStreams&) = delete;
  CStreams& operator=(const CStreams&) = delete;

  // A piece is a text, a character, an int (written in decimal) or `newline`.
  template <class... Pieces>
  void put(int stream, const Pieces&... pieces) {
    if (options_.check) return;
    Stream& target = open(stream);
    const bool held = !target.held.empty();
    std::string& text = held ? target.held.back() : target.text;
    (append(text, pieces), ...);
    if (!held && target.file) spill(target);
  }

  template <class... Pieces>
  void put_line(int stream, const Pieces&... pieces) {
    put(stream, pieces..., newline);
  }

  void put_switch(int stream, int target);

  // Keeps back what is put to the stream from now on, until `release` gives it as a text, which
  // can then be put where it belongs. Holds nest: an inner one releases into the one around it.
  // Nothing that marks a place in the stream, a switch or a revisable piece, may be put meanwhile.
  void hold(int stream);
  std::string release(int stream);
  // How many holds the stream is under, and how much the innermost has kept.
  std::size_t holds(int stream) const;
  std::size_t held_size(int stream) const;

  // Puts a piece that may still be replaced by another of the same length until the file is
  // assembled, such as a name that is settled only at the end of the module. Gives its number.
  std::size_t put_revisable(int stream, std::string_view text);
  void revise(std::size_t piece, std::string_view text);

  // Reads from the head stream until the stream being read ends. Nothing can be put afterwards.
  std::string assemble();

 private:
  struct Switch {
    std::size_t offset;
    int target;
  };

  struct Stream {
    bool opened = false;
    std::string text;         // What is not in the file.
    osif::OsFile file;        // Nil for a stream in memory.
    std::size_t spilled = 0;  // The length of the file.
    std::vector<Switch> switches;
    std::vector<std::string> held;  // The innermost hold last.
  };

  static void append(std::string& text, std::string_view piece) { text += piece; }
  static void append(std::string& text, char piece) { text += piece; }
  static void append(std::string& text, int piece) { text += std::to_string(piece); }
  void append(std::string& text, Newline) const;

  Stream& open(int stream);
  void create_file(int stream);
  void spill(Stream& stream);
  void read_back(int stream);
  std::string stream_file_name(int stream) const;

  struct Revisable {
    int stream;
    std::size_t offset;
    std::string text;
  };

  const Options& options_;
  const SourcePosition& position_;
  std::vector<Stream> streams_;
  std::vector<Revisable> revisables_;
  std::string directory_;  // Of the temporary files, once there are any.
  std::vector<std::string> temporary_files_;
};

}  // namespace vantel
