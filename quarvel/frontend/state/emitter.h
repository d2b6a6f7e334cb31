// Puts imperatives on the current stream. Code that must be read later than something not yet
// known is written one stream up and ended with end_segment; when its turn comes, splice_segment on
// the stream below makes the reader fetch it.
#pragma once

#include "quarvel/driver/front_end_services.h"
#include "quarvel/frontend/state/entries.h"

namespace vantel::frontend {

class ImperativeEmitter {
 public:
  explicit ImperativeEmitter(const FrontEndServices& services) : services_(services) {}

  int stream() const { return stream_; }
  void set_stream(int stream) { stream_ = stream; }
  void raise() { ++stream_; }
  void lower() { --stream_; }

  void put(const Imperative& imperative) { put(imperative, stream_); }
  void put(const Imperative& imperative, int stream) {
    services_.put_imperative(imperative, stream);
  }

  void end_segment() { put(StreamControl::previous); }
  void splice_segment() { put(StreamControl::next); }

  void load(DeclarationNumber declaration_number) { put(LoadDeclared{declaration_number}); }
  void warn(Warning what) { put(Warn{what}); }

  void apply(TreeOp op, Mode mode, int param = 0) { put(ApplyOperation{op, mode, param}); }
  // Of a LOC or HEAP generator.
  void generator(TreeOp op, Mode mode, Storage storage) {
    apply(op, mode, static_cast<int>(storage));
  }
  void void_value() { apply(TreeOp::voiding, void_mode); }
  void call(Mode result, CallKind kind = CallKind::ordinary) {
    apply(TreeOp::call, result, static_cast<int>(kind));
  }

  void clause(ClausePart part, ClauseMode mode = {}, ClauseFlags flags = {}, int param = 0) {
    put(ClauseItem{part, mode, flags, param});
  }
  void semicolon(ClauseFlags flags) { clause(ClausePart::semi, no_mode, flags); }

  void declare(DeclarationType type, const DeclaredIdentifier& identifier) {
    put(declaration_of(type, identifier));
  }

 private:
  const FrontEndServices& services_;
  int stream_ = 1;
};

}  // namespace vantel::frontend
