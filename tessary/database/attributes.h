// A module's eight attributes. They hold both the user's choices for it and the state of its
// build: a module is on the compile list, the linking list or the version list just when that
// attribute is set. One that is not set follows a setting.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "tessary/database/symbols.h"

namespace kv {

// In the order of an Attribute record.
enum class Attribute { compile, link, debug, stars, heap_size, exename, version, optimise };

constexpr Attribute all_attributes[] = {
    Attribute::compile,   Attribute::link,    Attribute::debug,   Attribute::stars,
    Attribute::heap_size, Attribute::exename, Attribute::version, Attribute::optimise,
};

// The values of the Compile attribute: what is pending, or what went wrong.
namespace status {
constexpr std::string_view on = "on";  // Translate, then compile the C.
constexpr std::string_view translate_only = "tr";
constexpr std::string_view cc_only = "cc";
constexpr std::string_view failed = "failed";
constexpr std::string_view translate_failed = "trfailed";
constexpr std::string_view cc_failed = "ccfailed";
}  // namespace status

std::string attribute_name(Attribute attribute);

// Whether the attribute outlasts a successful build.
bool attribute_permanent(Attribute attribute);

class Attributes {
 public:
  bool has(Attribute attribute) const { return now_[index(attribute)].has_value(); }
  bool is(Attribute attribute, std::string_view value) const {
    return now_[index(attribute)] == value;
  }

  // The module's own value, else the default.
  std::string value(Attribute attribute, const SymbolTable& symbols) const;

  void set(Attribute attribute, std::string_view value) { now_[index(attribute)] = value; }

  // False if it was not set.
  bool clear(Attribute attribute);

  bool changed() const { return now_ != saved_; }
  void mark_saved() { saved_ = now_; }

 private:
  using Values = std::array<std::optional<std::string>, std::size(all_attributes)>;

  static std::size_t index(Attribute attribute) { return static_cast<std::size_t>(attribute); }

  Values now_;
  Values saved_;
};

}  // namespace kv
