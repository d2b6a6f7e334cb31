// The input is the source of a module, which may use the modules of the tests. It chooses its own
// options by a comment, as the tests' programs do: { options: -r -v }.
//
// If KIT_FUZZ_C_DIR names a directory, the C of each accepted source that brings no C of its own is
// left there, beside the source, for a C compiler to judge.

#include <algorithm>
#include <cstdlib>

#include "osif/text.h"
#include "tests/fuzz/inputs/harness.h"
#include "tests/fuzz/inputs/source_mutator.h"
#include "tests/fuzz/inputs/translator.h"

namespace fuzz {
namespace {

// No module can have this name, so one input is never the previous version of the next.
const std::string input_name = "the-input";

std::vector<std::string> options_in(std::string_view source) {
  const std::size_t start = source.find("{ options:");
  if (start == source.npos) return {};
  std::vector<std::string> options;
  for (std::string_view word : split(source.substr(start, source.find('}', start) - start), ' ')) {
    if (std::find(std::begin(source_options), std::end(source_options), word) ==
        std::end(source_options))
      continue;
    options.emplace_back(word);
    if (word == "-trace") options.emplace_back("9");
    if (word == "-lib") options.emplace_back("modules");
  }
  return options;
}

// Most of a corpus draws errors, since every way of going wrong is a new path. To spend its time in
// the code generator as well, the mutator often starts from one of these instead.
std::vector<std::string> accepted;

// The first to come, which are the seeds and the corpus, are never forgotten.
void remember(std::string_view source) {
  constexpr std::size_t lasting = 300, passing = 700;
  if (accepted.size() < lasting + passing)
    accepted.emplace_back(source);
  else
    accepted[lasting + std::hash<std::string_view>()(source) % passing] = source;
}

// A source that brings C of its own, or calls the macro of a BIOP that it would have to define, is
// left out.
void keep_c(std::string_view source, const std::filesystem::path& directory) {
  const std::string words = osif::upper_case(source);
  if (holds(words, "ALIEN") || holds(words, "CODE")) return;
  const std::string c = read_file(input_name + ".c");
  if (holds(c, "A_MBIOP")) return;
  const std::string name = std::to_string(std::hash<std::string_view>()(source));
  write_file(directory / (name + ".a68"), source);
  write_file(directory / (name + ".c"), c);
}

}  // namespace

void try_input(std::string_view input) {
  if (!std::filesystem::exists("modules")) copy(material_dir() / "modules", "modules");
  write_file(input_name + ".a68", input);
  std::vector<std::string> arguments = options_in(input);
  arguments.insert(arguments.end(), {"-dir", "modules", input_name + ".a68"});
  if (!translate(arguments)) return;
  remember(input);
  if (const char* directory = std::getenv("KIT_FUZZ_C_DIR")) keep_c(input, directory);
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t room, unsigned seed) {
  constexpr unsigned one_in = 10;  // So many mutants are made blindly, for the lexer's sake.
  if (seed % one_in == 0) return LLVMFuzzerMutate(data, size, room);
  const bool from_corpus = accepted.empty() || seed % 3 == 0;
  const std::string_view source =
      from_corpus ? text_of(data, size) : accepted[seed / one_in % accepted.size()];
  return deliver(mutate_source(source, source, seed), data, room);
}

extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* data, std::size_t size,
                                                 const std::uint8_t* donor, std::size_t donor_size,
                                                 std::uint8_t* out, std::size_t room,
                                                 unsigned seed) {
  return deliver(mutate_source(text_of(data, size), text_of(donor, donor_size), seed), out, room);
}

}  // namespace fuzz
