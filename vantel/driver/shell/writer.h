// The writing side of the SHELL: codes the front end's imperatives onto the streams it names, and
// marks among them where the source line changes.
#pragma once

#include "vantel/driver/diagnostics.h"
#include "vantel/driver/records/imperative.h"
#include "vantel/driver/shell/byte_streams.h"

namespace vantel {

class ShellWriter {
 public:
  ShellWriter(ByteStreams& streams, const SourcePosition& position, Diagnostics& diagnostics)
      : streams_(streams), position_(position), diagnostics_(diagnostics) {}

  // Writes nothing for an imperative that describes the module instead of making code.
  void put_imperative(const Imperative& imperative, int stream);

 private:
  template <class... Operands>
  void put(Code code, const Operands&... operands) {
    streams_.put(code);
    (streams_.put(operands), ...);
  }

  void mark_new_line();

  void encode(StreamControl control);
  void encode(const LoadSpecial& load);
  void encode(const LoadBool& load);
  void encode(const LoadDeclared& load);
  void encode(const LoadLabel& load);
  void encode(const LoadNumber& load);
  void encode(const BeginString& begin);
  void encode(const BeginAlien& begin);
  void encode(const BeginCode& begin);
  void encode(const TextPiece& piece);
  void encode(const Oper& oper);
  void encode(const Transiddec& declaration);
  void encode(const Routine& routine);
  void encode(const Warn& warn);
  void encode(const Labdec& label);
  void encode(const ClauseItem& item);
  void encode(const ExternModule& module);

  template <class Description>
  void encode(const Description&) {}

  ByteStreams& streams_;
  const SourcePosition& position_;
  Diagnostics& diagnostics_;
  int marked_line_ = 0;
  bool return_pending_ = false;
};

}  // namespace vantel
