// What the generator knows of each declaration number: identifiers, routines and labels, with
// their names in C.
//
// The front end uses an identifier's number again, and not only after its range has closed: the
// bounds within a generator routine were numbered before the routine's own identifiers. So a
// declaration only hides the entry that had its number, until the end of its Scope.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "quarvel/driver/records/declaration_number.h"
#include "quarvel/driver/records/mode.h"

namespace vantel::codegen {

struct IdentifierInfo {
  Mode mode;
  Mode representation_mode;  // Of the C object: a variable of mode REF INT is an INT.
  int level = 0;
  std::string name;
  std::string c_name;
  std::string unique_name;

  bool identity = false;
  bool variable = false;  // Declared by a variable declaration, so its name is of its own storage.
  bool parameter = false;
  bool kept = false;
  bool imported = false;
  bool anonymous = false;  // It is imported as the generator of a mode.
  bool macro = false;
  bool nil = false;                  // A macro for NIL.
  std::optional<long long> integer;  // The number, or bits, that a macro stands for, if it is one.
  std::optional<DeclarationNumber>
      renamed;              // The identifier that a macro stands for, if it is one.
  bool c_function = false;  // It names a function, not a procedure value.
  bool used = false;
  bool needed_by_macro = false;  // A kept macro names it, so every importer must declare it.
  // A variable, whose C object its generator made: a row's is never replaced, for an assignment
  // copies the elements.
  bool generated = false;
  // It is of the outermost level, but declared anew each time its code runs again (see Levels).
  bool renewed = false;
  // Counts the declarations of the translation: one made later has a greater number.
  std::size_t serial = 0;
  // The variable of the main program whose place is settled at the end (see Levels), or -1.
  int placement = -1;

  std::string definition_text;  // The "#define" line of a macro.
  std::string alien_text;       // The C that declares the ALIEN which the macro names.
};

struct RoutineInfo {
  Mode mode;
  int declaration_level = 0;
  bool global = false;  // It needs no environment.
  std::string name;
  std::string unique_name;
  std::string c_name;    // The function of a global routine, else the variable for its closure.
  std::string fn_name;   // The function.
  std::string env_name;  // The type of the environment, if there is one.
  // The pieces of its prototype and its head that have a generator written into its callers.
  std::vector<std::size_t> inlining;
};

struct LabelInfo {
  int number = 0;  // Of the label itself, not of the alias by which it was found.
  int level = 0;
  bool has_jump_buffer = false;
  std::string c_name;
  std::string jump_buffer_name;
};

class Symbols {
 public:
  class Scope {
   public:
    explicit Scope(Symbols& symbols) : symbols_(symbols), mark_(symbols.hidden_.size()) {}
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Symbols& symbols_;
    std::size_t mark_;
  };

  IdentifierInfo& new_identifier(DeclarationNumber d);
  // The serial number that the next identifier will have.
  std::size_t next_serial() const { return declarations_; }
  // The entry of alien_declaration describes the ALIEN loaded last.
  IdentifierInfo& id_info(DeclarationNumber d);
  RoutineInfo& routine(DeclarationNumber d);
  // All the aliases of a label share its entry.
  LabelInfo& label(int number);

  bool label_declared(int number) const { return roots_.contains(number); }
  void declare_label(LabelInfo label);
  void declare_alias(int number, int of);

  // The C name of an identifier, a routine or a label's jump buffer. Empty for any other number.
  std::string declaration_name(DeclarationNumber d) const;

 private:
  std::unordered_map<DeclarationNumber, IdentifierInfo> identifiers_;
  std::vector<std::pair<DeclarationNumber, IdentifierInfo>> hidden_;
  std::unordered_map<DeclarationNumber, RoutineInfo> routines_;
  std::unordered_map<int, LabelInfo> labels_;
  std::unordered_map<int, int> roots_;
  std::size_t declarations_ = 0;
};

// Whether a name is an operator's symbol rather than a word.
bool standop_sym(std::string_view name);

// Whether the front end made the name up.
inline bool is_invented(std::string_view name) { return name.starts_with('!'); }

// Whether C would take part of an operator's symbol for the start or the end of a comment.
bool upsets_c_comments(std::string_view name);

// The source name, as far as C can spell it, followed by the unique name.
std::string unique_c_name(std::string_view name, std::string_view unique_name);

}  // namespace vantel::codegen
