// The code generator's answer to the driver, which the driver's listings and traces consult too:
// so it lies below them, apart from what the generator is made from.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "quarvel/driver/records/declaration_number.h"
#include "quarvel/driver/records/mode_entry.h"

namespace vantel {

// Everything the driver asks of the code generator. The procedures own its state between them.
struct CodeGeneratorProcedures {
  // These three come in this order, the first while the front end is still running.
  std::function<void(const std::vector<ModeEntry>& entries)> initialise_mode_table;
  std::function<void(const std::vector<DeclarationNumber>& kept)> run_code_generator;
  std::function<void(DeclarationNumber)> external_c_dec;

  std::function<int()> current_level;
  std::function<int()> deepest_level;

  // For listings and traces, which may pass any number and must get some answer.
  std::function<std::string(Mode)> mode_to_text;
  std::function<std::string(DeclarationNumber)> declaration_name;
  std::function<bool(Mode)> is_dynamic_mode;
};

}  // namespace vantel
