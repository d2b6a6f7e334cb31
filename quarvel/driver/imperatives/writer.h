// The writing side of the imperative streams: codes the front end's imperatives onto the streams it
// names, and marks among them where the source line changes.
#pragma once

#include <tuple>
#include <type_traits>

#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/imperatives/byte_streams.h"
#include "quarvel/driver/records/imperative.h"

namespace vantel {

class ImperativeWriter {
 public:
  ImperativeWriter(ByteStreams& streams, const SourcePosition& position, Diagnostics& diagnostics)
      : streams_(streams), position_(position), diagnostics_(diagnostics) {}

  // Writes nothing for an imperative that describes the module instead of making code.
  void put_imperative(const Imperative& imperative, int stream);

 private:
  // Puts `code` and its operands, which must be of the types that its Layout names, in that order.
  // A code of a range is named by its base, and what is added to the base comes first.
  template <Code code, class... Given>
  void put(const Given&... operands) {
    static_assert(std::is_same_v<std::tuple<Given...>, typename Layout<code>::Written>,
                  "the operands given are not those of the code");
    if constexpr (Layout<code>::is_range)
      put_member<code>(operands...);
    else
      put_operands(code, operands...);
  }

  template <Code base, class Added, class... Operands>
  void put_member(const Added& added, const Operands&... operands) {
    put_operands(code_in<base>(added), operands...);
  }

  template <class... Operands>
  void put_operands(Code code, const Operands&... operands) {
    streams_.put(code);
    (streams_.put_operand(operands), ...);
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
  void encode(const ApplyOperation& operation);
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
