/*
 * Writes and reads the fields of a spec, each getter undoing the putter of the same field. The
 * reader takes every byte through `get_byte`, so that its one test for the end covers all fields.
 */
#include "quarvel/driver/modules/spec_bytes.h"

#include <climits>

#include "osif/text.h"
#include "quarvel/driver/diagnostics.h"

namespace vantel {
namespace {

constexpr int flex_byte = 0;
constexpr int fixed_byte = 2;

}  // namespace

void SpecWriter::put_byte(int byte) { spec_.push_back(static_cast<std::uint8_t>(byte)); }

void SpecWriter::put_number(int number) {
  // `put_byte` keeps the low eight bits: 300 becomes 1 and 44.
  put_byte(number >> CHAR_BIT);
  put_byte(number);
}

void SpecWriter::put_long_number(int number) {
  put_number(number >> CHAR_BIT);
  put_byte(number);
}

void SpecWriter::put_flex(bool flex) { put_byte(flex ? flex_byte : fixed_byte); }

void SpecWriter::put_name(std::string_view name) {
  // An empty name goes out as one blank, which `get_name` strips again.
  if (name.empty()) name = " ";
  put_byte(static_cast<int>(name.size()));
  spec_.insert(spec_.end(), name.begin(), name.end());
}

int SpecReader::get_byte() {
  if (remaining() == 0) fatal_message(Message::invalid_keep_list);
  return spec_[position_++];
}

int SpecReader::get_number() {
  // Read in a statement of its own, since the operands of `|` have no fixed order.
  const int high = get_byte();
  return high << CHAR_BIT | get_byte();
}

int SpecReader::get_long_number() {
  const int high = get_number();
  return high << CHAR_BIT | get_byte();
}

bool SpecReader::get_flex() { return get_byte() != fixed_byte; }

std::string SpecReader::get_name() {
  std::string name(get_byte(), ' ');
  // The full count is read before the name is cut, so the next field starts at the right byte.
  for (char& c : name) c = static_cast<char>(get_byte());
  return std::string(osif::strip_trailing(' ', name.substr(0, max_name_length)));
}

}  // namespace vantel
