// Modes, as both halves of the translator number them. A mode is an index into the mode table
// and a count of REFs packed into one number: the table never holds an entry for a REF mode, and
// two modes are the same exactly when their numbers are.
#pragma once

#include <compare>
#include <initializer_list>
#include <optional>

namespace vantel {

class Mode {
 public:
  static constexpr int ref_step = 1024;

  constexpr Mode() = default;
  constexpr explicit Mode(int number) : number_(number) {}

  constexpr int number() const { return number_; }
  constexpr int index() const { return number_ % ref_step; }
  constexpr int ref_depth() const { return number_ / ref_step; }
  constexpr bool is_ref() const { return number_ >= ref_step; }

  constexpr Mode ref(int levels = 1) const { return Mode(number_ + levels * ref_step); }
  constexpr Mode referent() const { return Mode(number_ - ref_step); }
  constexpr Mode without_refs() const { return Mode(index()); }

  constexpr explicit operator bool() const { return number_ != 0; }
  friend constexpr auto operator<=>(Mode, Mode) = default;

 private:
  int number_ = 0;
};

inline constexpr Mode no_mode;
inline constexpr Mode vacuum_mode{1};
inline constexpr Mode skip_mode{2};
inline constexpr Mode nil_mode{3};
inline constexpr Mode jump_mode{4};
inline constexpr Mode void_mode{5};
inline constexpr Mode fault_mode{6};  // Of a phrase already reported; checks on it stay silent.
inline constexpr Mode bool_mode{7};
inline constexpr Mode char_mode{8};
inline constexpr Mode format_mode{9};
inline constexpr Mode bits_mode{11};  // These four stand amid their other lengths: see Family.
inline constexpr Mode int_mode{15};
inline constexpr Mode real_mode{19};
inline constexpr Mode compl_mode{23};
inline constexpr Mode vc_mode{26};  // VECTOR [] CHAR
inline constexpr Mode rc_mode{27};  // [] CHAR
inline constexpr Mode collateral_mode{28};
inline constexpr Mode xtype_mode{29};
inline constexpr Mode ytype_mode{30};
inline constexpr Mode first_user_mode{31};

inline constexpr int max_mode_index = Mode::ref_step - 1;

// A source may name these, but they have no C type.
constexpr bool is_untranslatable(Mode mode) {
  const Mode base = mode.without_refs();
  return base == format_mode || base == xtype_mode || base == ytype_mode;
}

// The modes that come in lengths. A length counts raising words, and which of LONG and SHORT
// raises is an option, so a length says nothing about size by itself.
enum class Family {
  bits = bits_mode.number(),
  integer = int_mode.number(),
  real = real_mode.number(),
  complex = compl_mode.number(),
};

inline constexpr int min_length = -1;
inline constexpr int max_length = 2;

constexpr Mode mode_of(Family family, int length = 0) {
  return Mode(static_cast<int>(family) + length);
}

constexpr std::optional<Family> family_of(Mode mode) {
  for (Family family : {Family::bits, Family::integer, Family::real, Family::complex})
    if (mode >= mode_of(family, min_length) && mode <= mode_of(family, max_length)) return family;
  return std::nullopt;
}

// 0 for a mode of no family.
constexpr int length_of(Mode mode) {
  const std::optional<Family> family = family_of(mode);
  return family ? mode.number() - mode_of(*family).number() : 0;
}

}  // namespace vantel
