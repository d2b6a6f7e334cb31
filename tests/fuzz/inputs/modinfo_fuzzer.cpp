// The input is a module information file, and takes the place of the file of the module that it
// names. It is read as a used module's, as one of a library, and as the previous version.

#include <map>

#include "quarvel/driver/modules/modinfo.h"
#include "quarvel/driver/modules/spec_outline.h"
#include "tests/fuzz/inputs/harness.h"
#include "tests/fuzz/inputs/translator.h"

namespace fuzz {
namespace {

using namespace vantel;

// Modules of the tests, each with a program that makes real use of it.
const std::map<std::string, std::string> users = {
    {"shapes", "keptmodes"},      {"chains", "keptmodes"}, {"values", "keptvalues"},
    {"routines", "keptroutines"}, {"relay", "rekept"},     {"builtins", "builtinuser"},
};

std::optional<ModuleDetails> parse(std::string_view text) try {
  const RunStreams console;
  return parse_modinfo(text, ModinfoExtent::whole, ComponentTrace("", Options(), console));
} catch (const FatalError&) {
  return std::nullopt;
} catch (const FailedAssertion&) {
  return std::nullopt;
}

std::vector<SpecEntry> entries_of(const std::optional<ModuleDetails>& module) try {
  if (!module || module->specs.empty()) return {};
  return spec_outline(module->specs.front().encoded);
} catch (const FatalError&) {
  return {};
}

// The rest of a program that mentions every kept name, in ways that suit any mode.
std::string body_mentioning(const std::vector<SpecEntry>& entries) {
  std::string text = "\nBEGIN\n";
  for (const SpecEntry& entry : entries) {
    const std::string &tag = entry.name, bold = osif::upper_case(tag);
    if (entry.kind == SpecKind::identifier) text += "(TRUE | " + tag + " | " + tag + ");\n";
    if (entry.kind == SpecKind::modename) text += "(HEAP " + bold + " v; v := v);\n";
  }
  return text + "SKIP END FINISH\n";
}

}  // namespace

void try_input(std::string_view input) {
  namespace fs = std::filesystem;
  if (fs::create_directory("library")) copy(material_dir() / "modules", "modules");
  const std::optional<ModuleDetails> module = parse(input);
  const auto known = module ? users.find(module->heading.name) : users.end();
  const auto& [name, user] = known != users.end() ? *known : *users.begin();
  const std::string file = "library/" + name + ".m";
  const std::vector<SpecEntry> entries = entries_of(module);
  const std::string body = body_mentioning(entries);
  write_file(file, input);

  // The user follows the options that the module records, or is refused, whatever its own are.
  write_file("user.a68", "PROGRAM user CONTEXT VOID USE " + name + body);
  translate(
      {"-dir", "library", "-d", "9", "-m", "modules", input.size() % 3 ? "-v" : "-r", "user.a68"});
  write_file("borrower.a68", "PROGRAM borrower CONTEXT VOID" + body);
  translate({"-lib", "library", "borrower.a68"});
  if (known != users.end()) {
    translate({"-dir", "modules", "-dir", "library", "modules/" + user + ".a68"});
    translate({"-dir", "modules", "-dir", "library", input.size() % 2 ? "-keeplist" : "-v",
               "modules/" + name + ".a68"});
    fs::remove(name + ".m");
  }
  fs::remove(file);
}

// The spec is written in hexadecimal after its length, which blind changes seldom leave readable.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t room, unsigned seed) {
  constexpr std::size_t growth = 16;
  std::optional<ModuleDetails> module = parse(text_of(data, size));
  if (seed % 3 == 0 || !module || module->specs.empty()) return LLVMFuzzerMutate(data, size, room);
  SpecBytes& spec = module->specs.front().encoded;
  const std::size_t length = spec.size();
  spec.resize(length + growth);
  spec.resize(LLVMFuzzerMutate(spec.data(), length, spec.size()));
  return deliver(format_modinfo(*module), data, room);
}

}  // namespace fuzz
