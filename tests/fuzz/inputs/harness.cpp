/*
 * Gives libFuzzer its entry points and holds the helpers that the fuzzers share. The scratch
 * directory is entered once, and the file allowance is renewed before each `try_input`.
 */
#include "tests/fuzz/inputs/harness.h"

#include <sanitizer/common_interface_defs.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/fuzz/inputs/confinement.h"

namespace fuzz {

void require(bool condition, std::string_view fault) {
  if (condition) return;
  __sanitizer_report_error_summary(("FAULT: " + std::string(fault)).c_str());
  std::abort();
}

std::filesystem::path material_dir() { return KIT_MATERIAL; }

// A file that cannot be opened reads as empty.
std::string read_file(const std::filesystem::path& name) {
  std::ostringstream text;
  text << std::ifstream(name).rdbuf();
  return text.str();
}

void write_file(const std::filesystem::path& name, std::string_view text) {
  // The flush comes before the test, since a failed write may show only then.
  require(static_cast<bool>(std::ofstream(name) << text << std::flush), "the scratch disk is full");
}

// There is one piece more than separators, so an empty text gives one empty piece.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1))
    pieces.push_back(text.substr(0, end));
  pieces.push_back(text);
  return pieces;
}

}  // namespace fuzz

// The current directory changes here, so the files on a fuzzer's command line need full names.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enter_scratch_directory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::renew_file_allowance();
  fuzz::try_input(fuzz::text_of(data, size));
  return 0;
}
