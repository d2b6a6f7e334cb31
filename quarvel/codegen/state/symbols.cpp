/*
 * Keeps the tables that lead from a declaration number to its identifier, routine or label. Hidden
 * identifier entries lie on one stack shared by all scopes, so scopes must close in the reverse
 * order of their opening. A label is found in two steps, from number to root and from root to
 * entry.
 */
#include "quarvel/codegen/state/symbols.h"

#include "quarvel/codegen/c_text.h"
#include "quarvel/driver/diagnostics.h"

namespace vantel::codegen {

Symbols::Scope::~Scope() {
  // Newest first: if 5 was hidden twice, the entry from before the scope is put back last and
  // stays.
  for (auto& hidden = symbols_.hidden_; hidden.size() > mark_; hidden.pop_back())
    symbols_.identifiers_[hidden.back().first] = std::move(hidden.back().second);
}

IdentifierInfo& Symbols::new_identifier(DeclarationNumber d) {
  IdentifierInfo& entry = id_info(d);
  hidden_.emplace_back(d, std::exchange(entry, {}));
  entry.serial = declarations_++;
  return entry;
}

IdentifierInfo& Symbols::id_info(DeclarationNumber d) {
  ASSERT("id info: out of range decno",
         d == alien_declaration || is_identifier_number(d) || is_library_number(d));
  return identifiers_[d];
}

RoutineInfo& Symbols::routine(DeclarationNumber d) {
  ASSERT("IDTABLE: rd fn name: invalid rdenno", is_routine_number(d));
  return routines_[d];
}

LabelInfo& Symbols::label(int number) {
  if (!label_declared(number))
    fail_assertion("VALUES - GETCFRAGMENT: attempt to evaluate undeclared label" +
                   std::to_string(number));
  return labels_[roots_[number]];
}

void Symbols::declare_label(LabelInfo label) {
  roots_[label.number] = label.number;
  labels_[label.number] = label;
}

void Symbols::declare_alias(int number, int of) {
  ASSERT("IDENTIFIERS - should be aliasing to initialised label", label_declared(of));
  // Stores the root, not the alias: with 7 an alias of 5, making 9 an alias of 7 records 5, so one
  // lookup is enough.
  roots_[number] = label(of).number;
}

std::string Symbols::declaration_name(DeclarationNumber d) const {
  if (const auto id = identifiers_.find(d); id != identifiers_.end()) return id->second.c_name;
  if (const auto rd = routines_.find(d); rd != routines_.end()) return rd->second.c_name;
  if (label_declared(d - label_base)) return labels_.at(roots_.at(d - label_base)).jump_buffer_name;
  return "";
}

bool standop_sym(std::string_view name) {
  ASSERT("IDTABLE: standop sym: null id name", !name.empty());
  return std::string_view("%&+-*/:<=>?^").find(name.front()) != std::string_view::npos;
}

std::string unique_c_name(std::string_view name, std::string_view unique_name) {
  // No C name can hold a symbol, so + with the unique name 12 becomes _12.
  if (standop_sym(name)) return concat('_', unique_name);
  if (is_invented(name)) name.remove_prefix(1);
  return concat(c_spelling(name), '_', unique_name);
}

bool upsets_c_comments(std::string_view name) {
  for (std::string_view mark : {"//", "/*", "*/"})
    if (name.find(mark) != std::string_view::npos) return true;
  return false;
}

}  // namespace vantel::codegen
