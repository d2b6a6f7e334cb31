// The coding of a SpecBytes: a run of entries, each a kind byte and then its fields. A number is
// two bytes, the high one first; a name is a count and that many characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "quarvel/driver/records/module_details.h"

namespace vantel {

// The values are those of the kind bytes. Modes and `own`, the index that the entry describes, are
// numbers.
// clang-format off
enum class SpecKind {
  identifier = 1,  // name, mode
  biop_value = 2,       // name, number, mode
  modename = 3,    // name, mode, byte: 1 if it has a generator routine
  operator_ = 4,   // name, byte: priority, left mode, right mode, result mode
  biop = 5,        // the same, then a number
  proc = 6,        // own, result mode
  proc_with_parameters = 7,       // own, result mode, byte: count, modes
  union_ = 8,      // own, byte: count, modes
  struct_ = 9,     // own, byte: count, a mode and a name for each field
  istruct = 10,    // own, element mode, long number: count
  vector = 11,     // own, element mode, flex
  row = 12,        // own, element mode, byte: dimensions, flex
  straight = 13,   // own, mode
};
// clang-format on

class SpecWriter {
 public:
  void put_kind(SpecKind kind) { put_byte(static_cast<int>(kind)); }
  void put_byte(int byte);
  void put_number(int number);
  void put_long_number(int number);  // Three bytes.
  void put_flex(bool flex);
  void put_name(std::string_view name);

  const SpecBytes& spec() const { return spec_; }

 private:
  SpecBytes spec_;
};

// The spec comes from a file. To read past its end is the fatal error `invalid_keep_list`.
class SpecReader {
 public:
  explicit SpecReader(const SpecBytes& spec) : spec_(spec) {}

  std::size_t remaining() const { return spec_.size() - position_; }

  SpecKind get_kind() { return static_cast<SpecKind>(get_byte()); }  // Perhaps none of the above.
  int get_byte();
  int get_number();
  int get_long_number();
  bool get_flex();
  std::string get_name();  // At most max_name_length characters.

 private:
  const SpecBytes& spec_;
  std::size_t position_ = 0;
};

}  // namespace vantel
