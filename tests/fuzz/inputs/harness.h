// What the fuzzers share. Each defines `try_input`, which runs in a scratch directory, and may
// define LLVMFuzzerCustomMutator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t room);

namespace fuzz {

void try_input(std::string_view input);

// Ends the process as a crash does, so that libFuzzer keeps the input.
void require(bool condition, std::string_view fault);

// Where ./gather has put the files that inputs are tried among.
std::filesystem::path material_dir();

std::string read_file(const std::filesystem::path& name);
void write_file(const std::filesystem::path& name, std::string_view text);

std::vector<std::string_view> split(std::string_view text, char separator);

inline bool holds(std::string_view text, std::string_view part) {
  return text.find(part) != text.npos;
}

inline std::string_view text_of(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Hands a mutant to libFuzzer, cut to the room there is.
inline std::size_t deliver(std::string_view mutant, std::uint8_t* data, std::size_t room) {
  return mutant.copy(reinterpret_cast<char*>(data), room);
}

}  // namespace fuzz
