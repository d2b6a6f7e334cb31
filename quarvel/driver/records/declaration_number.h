// Declaration numbers. The front end numbers everything that is declared, and the range in which a
// number lies tells what it names. An identifier's number is used again once its range has closed.
#pragma once

namespace vantel {

using DeclarationNumber = int;

inline constexpr DeclarationNumber alien_declaration =
    -1;  // The ALIEN loaded last. Lower numbers are BIOP values.
inline constexpr DeclarationNumber no_declaration = 0;
inline constexpr DeclarationNumber undeclared_number = 1;

// Each class of numbers begins one above its base.
inline constexpr DeclarationNumber routine_base = 2000;
inline constexpr DeclarationNumber library_base = 4000;
inline constexpr DeclarationNumber generator_base =
    6000;  // Plus the identifier that holds a mode's generator.
inline constexpr DeclarationNumber generator_limit = 8000;
inline constexpr DeclarationNumber label_base = 16384;
inline constexpr DeclarationNumber label_limit = 32768;

constexpr bool is_identifier_number(DeclarationNumber d) {
  return d > undeclared_number && d <= routine_base;
}
constexpr bool is_routine_number(DeclarationNumber d) {
  return d > routine_base && d <= library_base;
}
constexpr bool is_library_number(DeclarationNumber d) {
  return d > library_base && d <= generator_base;
}
constexpr bool is_generator_number(DeclarationNumber d) {
  return d > generator_base && d <= generator_limit;
}
constexpr bool is_label_number(DeclarationNumber d) { return d > label_base && d <= label_limit; }

}  // namespace vantel
