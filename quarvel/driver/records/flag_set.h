// A set of named bits. The enumerators carry their bit values, since some sets travel in
// imperatives and appear in listings. An enumeration takes part by specialising is_flag.
#pragma once

#include <cstdint>

namespace vantel {

template <class Flag>
inline constexpr bool is_flag = false;

template <class Flag>
class FlagSet {
 public:
  constexpr FlagSet() = default;
  constexpr FlagSet(Flag flag) : bits_(static_cast<std::uint32_t>(flag)) {}

  static constexpr FlagSet from_bits(std::uint32_t bits) { return static_cast<Flag>(bits); }
  constexpr std::uint32_t bits() const { return bits_; }

  constexpr bool empty() const { return bits_ == 0; }
  // Whether any of `flags` is in the set.
  constexpr bool has(FlagSet flags) const { return (bits_ & flags.bits_) != 0; }
  constexpr bool has_all(FlagSet flags) const { return (bits_ & flags.bits_) == flags.bits_; }
  constexpr FlagSet without(FlagSet flags) const { return from_bits(bits_ & ~flags.bits_); }

  constexpr void remove(FlagSet flags) { *this = without(flags); }
  constexpr void set(FlagSet flags, bool on) { *this = on ? *this | flags : without(flags); }
  constexpr FlagSet& operator|=(FlagSet flags) { return *this = *this | flags; }

  friend constexpr FlagSet operator|(FlagSet a, FlagSet b) { return from_bits(a.bits_ | b.bits_); }
  friend constexpr FlagSet operator&(FlagSet a, FlagSet b) { return from_bits(a.bits_ & b.bits_); }
  friend constexpr bool operator==(FlagSet, FlagSet) = default;

 private:
  std::uint32_t bits_ = 0;
};

template <class Flag>
requires is_flag<Flag>
constexpr FlagSet<Flag> operator|(Flag a, Flag b) { return FlagSet<Flag>(a) | b; }

}  // namespace vantel
