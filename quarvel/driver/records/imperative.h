// Imperatives: all that the front end tells the code generator. Code is postfix: loads push values,
// an ApplyOperation combines them, and clause marks bracket the whole. The front end puts each
// Imperative on a numbered stream, so that it can write a piece of code before the piece that must
// precede it; the code generator reads STREAMIMPERATIVEs back in their final order.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "quarvel/driver/records/clause.h"
#include "quarvel/driver/records/declaration_number.h"
#include "quarvel/driver/records/mode_entry.h"
#include "quarvel/driver/records/module_details.h"
#include "quarvel/driver/records/operations.h"

namespace vantel {

// These are read back as they were put.

enum class SpecialValue { empty = 1, skip, nil };

struct LoadSpecial {
  SpecialValue value;

  bool operator==(const LoadSpecial&) const = default;
};

struct LoadBool {
  bool value;

  bool operator==(const LoadBool&) const = default;
};

struct LoadDeclared {
  DeclarationNumber declaration_number;

  bool operator==(const LoadDeclared&) const = default;
};

struct LoadLabel {
  int label;

  bool operator==(const LoadLabel&) const = default;
};

// The text begins with a letter that tells the kind of denotation. An exponent is put with its sign
// alone, and read back with an "e" before it.
struct LoadNumber {
  Mode mode;
  std::string text;
};

struct ApplyOperation : Operation {
  Mode mode;

  ApplyOperation(TreeOp op, Mode mode, int param = 0) : Operation{op, param}, mode(mode) {}

  bool operator==(const ApplyOperation&) const = default;
};

enum class DeclarationType {
  identity = 1,
  variable,
  parameter,
  for_control,
  initialised_variable,
  conformity,
  forall_control,
  dummy,
};

struct Transiddec {
  DeclarationType type;
  std::string name;
  Mode mode;
  DeclarationNumber declaration_number;

  bool operator==(const Transiddec&) const = default;
};

enum class RoutineFlag {
  body_is_clause =
      1 << 1,  // The body is a closed or choice clause that delivers the result itself.
  operator_ = 1 << 2,
  is_value = 1 << 3,  // The routine text is a value of the phrase it stands in.
  hole = 1 << 4,
  global_scope = 1 << 5,
  result_holds_rows = 1 << 11,  // The result holds rows.
  generator_routine = 1 << 15,
};
template <>
inline constexpr bool is_flag<RoutineFlag> = true;
using RoutineFlags = FlagSet<RoutineFlag>;

// Opens a routine text, which a routine_end closes.
struct Routine {
  static constexpr DeclarationNumber module_lifetime =
      3;  // It uses nothing that dies before the program.

  std::string name;
  RoutineFlags flags;
  Mode mode;
  DeclarationNumber declaration_number;
  DeclarationNumber lifetime;  // The shortest-lived outer identifier that the routine uses.

  bool operator==(const Routine&) const = default;
};

// Announces, between its operands, the operation that will combine them. Only the first three
// reach the code generator.
enum class Warning { assign = 1, andth, orel, index, assigning_operator, forall, loop };

struct Warn {
  Warning what;

  bool operator==(const Warn&) const = default;
};

struct Labdec {
  static constexpr int own_label = 0;
  static constexpr int outer_label = 1;  // Jumped to from this routine, and declared outside it.

  std::string name;
  int label;
  int alias;       // One of the above, or the label that this one turned out to be.
  bool declaring;  // False where the label is set.

  bool operator==(const Labdec&) const = default;
};

// A module that takes part in a composition.
struct ExternModule {
  int number;
  std::string name;
  std::string unique_name;
  std::string local_unique_name;
  std::string prelude_unique_name;
  std::vector<std::string> spec_unique_names;

  bool operator==(const ExternModule&) const = default;
};

// These are put, and read back in another form or not at all.

// At this point the reader goes on with the next stream, or returns to the previous one.
enum class StreamControl { next, previous };

// Each of these three is followed by the TextPieces of its text.
struct BeginString {
  Mode mode;
};

struct BeginAlien {
  Mode mode;
};

struct BeginCode {
  Mode mode;
  int parameters;
};

struct TextPiece {
  bool more;
  int radix;  // Not 0 when the text is digit groups, one for each character.
  std::string text;
};

struct ClauseItem {
  ClausePart part;
  ClauseMode mode;
  ClauseFlags flags;
  int param = 0;  // As in the Starter, Separator or Uchoice that it becomes.
  int line = 0;   // Of its symbol, if known, for the code generator's diagnostics; see ByteStreams.
};

// Writes nothing, but like every imperative it settles a pending change of line or stream.
enum class Marker { position, program_begin, program_end, decs_end, module_end };

// Constructs that the translator refuses.
enum class Unsupported { format, hole, closure, context, composition };

// How much the module declares. The code generator's tables grow as needed, and do without it.
struct TableSizes {
  int routines = 0;
  int modes = 0;
  int labels = 0;
  int identifiers = 3;
  int modules = 0;
  int library_identifiers = 0;
};

struct ModeEntries {
  std::vector<ModeEntry> entries;  // The entry of mode 1 comes first.
};

// Announces a used DECS module. An Import follows for each entry of its keep list, in that order.
struct UsedModule {
  ModuleDetails details;
};

struct Import {
  int level;  // Of the context in which the module is used.
  std::string name;
  DeclarationNumber declaration_number;
  Mode mode;
};

struct KeptDeclarations {
  std::vector<DeclarationNumber> declaration_numbers;
};

using Imperative =
    std::variant<StreamControl, LoadSpecial, LoadBool, LoadDeclared, LoadLabel, LoadNumber,
                 BeginString, BeginAlien, BeginCode, TextPiece, ApplyOperation, Transiddec, Routine,
                 Warn, Labdec, ClauseItem, Marker, Unsupported, TableSizes, ModeEntries,
                 ModuleHeading, ModuleSpec, UsedModule, ExternModule, Import, KeptDeclarations>;

// These are only read back.

struct LoadChar {
  std::string c_text;  // As it stands between the quotes of a C character constant.
};

struct LoadString {
  Mode mode;
  std::string text;
};

struct LoadAlien {
  Mode mode;
  std::string text;  // Each piece is a line.
};

struct LoadCode {
  Mode mode;
  int parameters;
  std::string text;  // Each piece is a line.
};

struct Starter {
  StarterKind kind;
  ClauseMode mode;
  ClauseFlags flags;
  int param;

  Mode result_mode() const { return ClauseMode::from_number(param).mode; }
  int loop_value_count() const { return param; }
};

struct Separator {
  SeparatorKind kind;
  ClauseMode mode;
  ClauseFlags flags;
  int param;  // The number of the part that follows; before the first, how many there are.
};

struct Terminator {
  TerminatorKind kind;
  ClauseFlags flags;
  int line = 0;  // Of its symbol, when the front end knew it.
};

// The specifier of one alternative of a conformity clause.
struct Uchoice {
  Mode mode;
  ClauseFlags flags;
  int member;  // Negative when the mode is itself a union.
};

using ReadImperative =
    std::variant<LoadSpecial, LoadDeclared, LoadBool, LoadChar, LoadLabel, LoadNumber, LoadAlien,
                 LoadString, LoadCode, ApplyOperation, Transiddec, Routine, Warn, Labdec, Uchoice,
                 Starter, Separator, Terminator, ExternModule>;

}  // namespace vantel
