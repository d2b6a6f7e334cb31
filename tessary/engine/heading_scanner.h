// The few symbols of ALGOL 68 that make up a module's heading, each with the star condition of its
// line. Every line is read, whatever its condition. Comments in braces are skipped, and nest.
#pragma once

#include <string>

#include "osif/files.h"
#include "tessary/database/modules.h"

namespace kv {

struct HeadingSymbol {
  enum class Kind { other, identifier, program, decs, use, context, void_, comma };

  Kind kind = Kind::other;
  std::string text;  // Of an identifier, without its blanks.
  StarPair star;
};

// Thrown when the source ends before its heading does.
struct EndOfSource {};

class HeadingScanner {
 public:
  explicit HeadingScanner(const std::string& path);

  HeadingSymbol read_heading_symbol();

 private:
  char next_source_char();
  std::string take_while(bool (*belongs)(char));
  void read_heading_line();

  osif::OsFile file_;
  std::string line_;
  std::size_t position_ = 0;
  StarPair star_;
};

}  // namespace kv
