// Declaration numbers. The front end numbers everything that is declared, and the range in which a
// number lies tells what it names. An identifier's number is used again once its range has closed.
#pragma once

namespace vantel {

using Decno = int;

inline constexpr Decno alien_decno = -1;  // The ALIEN loaded last. Lower numbers are BIOP values.
inline constexpr Decno no_decno = 0;
inline constexpr Decno undeclared_decno = 1;

// Each class of numbers begins one above its base.
inline constexpr Decno routine_base = 2000;
inline constexpr Decno library_base = 4000;
inline constexpr Decno generator_base = 6000;  // Plus the identifier that holds a mode's generator.
inline constexpr Decno generator_limit = 8000;
inline constexpr Decno label_base = 16384;
inline constexpr Decno label_limit = 32768;

constexpr bool is_identifier_decno(Decno d) { return d > undeclared_decno && d <= routine_base; }
constexpr bool is_routine_decno(Decno d) { return d > routine_base && d <= library_base; }
constexpr bool is_library_decno(Decno d) { return d > library_base && d <= generator_base; }
constexpr bool is_generator_decno(Decno d) { return d > generator_base && d <= generator_limit; }
constexpr bool is_label_decno(Decno d) { return d > label_base && d <= label_limit; }

}  // namespace vantel
