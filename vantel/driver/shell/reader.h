// The reading side of the SHELL: gives the code generator its imperatives in their final order,
// moving from stream to stream where the directives say.
#pragma once

#include <functional>
#include <string>

#include "vantel/driver/diagnostics.h"
#include "vantel/driver/records/imperative.h"
#include "vantel/driver/shell/byte_streams.h"

namespace vantel {

class ShellReader {
 public:
  // `on_line` is told of each change of source line as it is passed.
  ShellReader(ByteStreams& streams, std::function<void(int line)> on_line);

  // Each imperative is read in these two steps.
  Code read_code_byte();
  ReadImperative decode(Code code);

 private:
  enum class Pieces { joined, as_lines, as_c_text };

  ReadImperative decode_load(Code code);
  ReadImperative decode_single(Code code);
  ReadImperative decode_oper(TreeOp op);
  Terminator decode_terminator(TerminatorKind kind);
  Routine decode_routine();
  Transiddec decode_transiddec(DeclarationType type);
  ExternModule decode_extern_module();

  int read_int() { return streams_.read_int(); }
  Mode read_mode() { return Mode(read_int()); }
  ClauseMode read_clause_mode() { return ClauseMode::from_number(read_int()); }
  ClauseFlags read_flags() { return ClauseFlags::from_bits(read_int()); }
  std::string read_text() { return std::string(streams_.read_short_string()); }
  std::string read_xchars(Pieces form);

  ByteStreams& streams_;
  std::function<void(int line)> on_line_;
};

}  // namespace vantel
