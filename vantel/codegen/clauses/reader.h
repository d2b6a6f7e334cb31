// The imperatives of a module, one at a time, with one of look-ahead.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "vantel/driver/diagnostics.h"
#include "vantel/driver/records/imperative.h"

namespace vantel::codegen {

class Reader {
 public:
  explicit Reader(const std::function<STREAMIMPERATIVE()>& next) : next_(next) {}

  // The one being translated. Reading overwrites it.
  const STREAMIMPERATIVE& current() const { return current_; }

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

  const STREAMIMPERATIVE& read_imperative() {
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
  const std::function<STREAMIMPERATIVE()>& next_;
  STREAMIMPERATIVE current_;
  std::optional<STREAMIMPERATIVE> ahead_;
};

}  // namespace vantel::codegen
