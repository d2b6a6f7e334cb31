#include "quarvel/frontend/syntax/grammar.h"

#include <gtest/gtest.h>

namespace vantel::frontend {
namespace {

std::uint32_t add_to_crc32(std::uint32_t crc, std::span<const std::byte> bytes) {
  constexpr std::uint32_t polynomial = 0xedb88320;
  crc = ~crc;
  for (const std::byte byte : bytes) {
    crc ^= std::to_integer<std::uint32_t>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? polynomial : 0);
  }
  return ~crc;
}

// Even a change that leaves the language alone can alter how syntax errors are repaired, so none
// should happen by accident, whether in the grammar, the enumerations or the assembler.
TEST(Grammar, packs_to_the_known_table) {
  const auto instructions = std::as_bytes(SYNTAXTABLE.instructions);
  const auto sets = std::as_bytes(SYNTAXTABLE.sets);
  EXPECT_EQ(instructions.size() + sets.size(), 5734u);
  EXPECT_EQ(add_to_crc32(add_to_crc32(0, instructions), sets), 0x7034462fu);
}

}  // namespace
}  // namespace vantel::frontend
