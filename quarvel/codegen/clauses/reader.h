// The imperatives of a module, one at a time, with one of look-ahead.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/records/imperative.h"

namespace vantel::codegen {

class Reader {
 public:
  explicit Reader(const std::function<ReadImperative()>& next) : next_(next) {}

  // The one being translated. Reading overwrites it.
  const ReadImperative& current() const { return current_; }

  // Null when the current imperative is of another kind.
  template <class Kind>
  const Kind* current_as() const {
    return std::get_if<Kind>(&current_);
  }

  bool at(SeparatorKind kind) const {
    return current_as<Separator>() && current_as<Separator>()->kind == kind;
  }
  bool at(TerminatorKind kind) const {
    return current_as<Terminator>() && current_as<Terminator>()->kind == kind;
  }

  const ReadImperative& read_imperative() {
    current_ = ahead_ ? *std::exchange(ahead_, std::nullopt) : next_();
    return current_;
  }

  // The next imperative must be of this kind, or the run ends with `complaint`.
  template <class Kind>
  Kind read(Message complaint) {
    read_imperative();
    if (!current_as<Kind>()) fatal_message(complaint);
    return *current_as<Kind>();
  }

  // The imperative that will be read next, or null when it is of another kind.
  template <class Kind>
  const Kind* look_ahead() {
    if (!ahead_) ahead_ = next_();
    return std::get_if<Kind>(&*ahead_);
  }

 private:
  const std::function<ReadImperative()>& next_;
  ReadImperative current_;
  std::optional<ReadImperative> ahead_;
};

}  // namespace vantel::codegen
