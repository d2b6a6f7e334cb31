/*
 * Translates the numeric codes of imperatives into the words of the listing. Most codes go through
 * name_or, which uses the distance from a first enumerator as an index into a list of names, so
 * each list must keep the order of its enumeration. Flag sets go through flag_names, which walks a
 * table of names and flags instead. operation_description joins these pieces into the text for one
 * operation, choosing by its code how the parameter is to be read. Codes outside the lists still
 * give a text, so a listing can show a damaged or unknown imperative.
 */
#include "quarvel/driver/tracing/mnemonics.h"

#include <initializer_list>
#include <string_view>

#include "osif/text.h"

namespace vantel {
namespace {

using std::to_string;
using Names = std::initializer_list<std::string_view>;

// `names` are those of `first` and the values that follow it.
template <class Enum>
std::string name_or(const std::string& unknown, Enum value, Enum first, Names names) {
  // The difference is converted to an unsigned type, so a value below `first` becomes a huge index
  // and one comparison catches values on both sides of the list. With `first` as 0, value 2 takes
  // the third name and value -1 gives `unknown`.
  const std::size_t index = static_cast<int>(value) - static_cast<int>(first);
  return index < names.size() ? std::string(names.begin()[index]) : unknown;
}

// Appends the code to the error text, so that the listing still tells which number was met: a
// starter kind 40 becomes "ERROR: unknown STARTER fn=40". The text is built on each call, also
// when the name is found.
template <class Enum>
std::string name_or_error(const std::string& error, Enum value, Enum first, Names names) {
  return name_or("ERROR: " + error + to_string(static_cast<int>(value)), value, first, names);
}

template <class Flag>
struct FlagName {
  std::string_view name;
  Flag flag;
};

// The order of the table, not that of the bits, decides the order of the names. A flag without a
// row goes unmentioned, and if no row matches, the result is empty, without the " | bits" heading,
// so callers can append it unconditionally.
template <class Flag>
std::string flag_names(FlagSet<Flag> flags, std::initializer_list<FlagName<Flag>> table) {
  std::string names;
  for (const FlagName<Flag>& row : table)
    if (flags.has(row.flag)) names.append(names.empty() ? "" : ",").append(row.name);
  return names.empty() ? "" : " | bits (" + names + ")";
}

// Shows the number in its two parts. 18 is 1 * 16 + 2, so it appears as operator 1, version 2. A
// BIOP is split in the same way: 1000 appears as operator 62, version 8, and 62 * 16 + 8 gives the
// number back.
std::string operator_text(OperatorNumber number, const std::string& name) {
  return to_string(number.op_number()) + "=" + osif::in_quotes(name) +
         " | version=" + to_string(number.version());
}

// Also the name of a BIOP, since the smallest one, 1000, is operator 62 after division by 16, and
// both lists of operators are shorter than that.
constexpr char not_standard[] = "not in standard prelude";

// One name for each enumerator of DyadicOp, in its order. A name left out or inserted in the
// middle would shift those after it without any error.
std::string dyadic_op_name(DyadicOp op) {
  // clang-format off
  return name_or(not_standard, op, DyadicOp::plus, {
      "+", "-", "UPB", "LWB", "ANDTH", "OREL", "<", ">", "<=", ">=", "=", "/=", "*", "/", "OVER",
      "MOD", "**", "I", "SHL", "SHR", "ELEM", "PLUSAB", "MINUSAB", "TIMESAB", "OVERAB", "MODAB",
      "DIVAB", "IS", "ISNT", "AND", "OR", "PLUSTO", "CYCLE"});
  // clang-format on
}

// The same rule holds for MonadicOp. The two lists part ways after LWB, at number 4.
std::string monadic_op_name(MonadicOp op) {
  return name_or(not_standard, op, MonadicOp::plus,
                 {"+", "-", "UPB", "LWB", "NOT", "ABS", "BIN", "REPR", "LENG", "SHORTEN", "ODD",
                  "SIGN", "ROUND", "ENTIER", "RE", "IM", "ARG", "CONJ"});
}

std::string trim_text(TrimShape shape) {
  std::string text;
  if (shape.has(TrimPart::lower)) text += "a";
  if (shape.has(TrimPart::lower | TrimPart::upper)) text += ":";
  if (shape.has(TrimPart::upper)) text += "b";
  if (shape.has(TrimPart::at)) text += "@c";
  // Set apart from the letters because it is no written part of the trimscript.
  if (shape.has(TrimPart::set_lwb)) text += " (set LWB)";
  return text;
}

// The number does not tell which kind of operator it belongs to: 65 is operator 4, version 1,
// which is ANDTH here but NOT in monadic_text. The caller must choose by the operation.
std::string dyadic_text(OperatorNumber number) {
  return operator_text(number, dyadic_op_name(number.dyadic()));
}

std::string monadic_text(OperatorNumber number) {
  return operator_text(number, monadic_op_name(number.monadic()));
}

std::string storage_text(Storage storage) { return storage == Storage::local ? "local" : "heap"; }

// The values 1 and -1 are tested before the ranges they border on: the last line would otherwise
// call a vector a row of 0 dimensions. For rows the count is coded as -(dimensions + 1), so -3
// gives 3 - 1 = 2 dimensions.
std::string straightened_text(int param) {
  if (param == 1) return "UNION";
  if (param == -1) return "VECTOR";
  if (param > 1) return "STRUCT or I-STRUCT";
  return "ARRY of " + to_string(-param - 1) + " dimensions";
}

// Each name brings its own " | ", because the text is appended directly to the result mode.
std::string call_text(CallKind kind) {
  return name_or_error(
      "unknown PARAM field", kind, CallKind::ordinary,
      {" | not operator or generator routine", " | invented local space generator",
       " | invented heap space generator", " | invented space generator within one",
       " | user defined or library routine"});
}

}  // namespace

std::string mnemonic(SpecialValue value) {
  return name_or_error("nse=", value, SpecialValue::empty, {"EMPTY fn", "SKIP fn", "NIL fn"});
}

// "IF/WHILE" is a single name: the listing does not tell the two apart at their start.
std::string mnemonic(StarterKind kind) {
  return name_or_error(
      "unknown STARTER fn=", kind, StarterKind::routine,
      {"routine", "decs", "IF/WHILE", "CASE", "CASEu", "BEGIN", "coll BEGIN", "FOR", "FORALL"});
}

std::string mnemonic(SeparatorKind kind) {
  return name_or_error("unknown SEPARATOR fn=", kind, SeparatorKind::then,
                       {"THEN", "IN", "INu", "ic comma", "cc comma", "EXIT", "OUT", "OUTu", "ELSE",
                        "coll comma", "semi", "DO", "WHILE"});
}

std::string mnemonic(TerminatorKind kind) {
  return name_or_error(
      "unknown TERMINATOR fn=", kind, TerminatorKind::fi,
      {"FI", "ESAC", "ESACu", "END", "coll END", "OD", "routine end", "FINISH", "opt bool"});
}

std::string mnemonic(DeclarationType type) {
  return name_or_error("unknown TRANSIDDEC type=", type, DeclarationType::identity,
                       {"identity declaration", "variable declaration", "formal parameter",
                        "FOR control", "initialised variable", "formal conformity identifier",
                        "FORALL control", "dummy declaration"});
}

// Uses name_or directly, so an unknown warning is shown without its number.
std::string mnemonic(Warning warning) {
  return name_or("ERROR: unknown WARN field", warning, Warning::assign,
                 {"assign", "ANDTH", "OREL", "index", "PLUSAB etc", "FORALL", "loop"});
}

// One bit may have two rows. With outlives_unit set, both "prio" and "heap" appear, the first
// before "exit" and the second after "semi".
std::string bits_text(ClauseFlags flags) {
  using enum ClauseFlag;
  // In listings "prio" has always gone with the bit of `heap`.
  // clang-format off
  return flag_names(flags, {
      {"prio", outlives_unit}, {"exit", exit}, {"semi", sequenced}, {"heap", outlives_unit},
      {"dec", declares}, {"vardec", declares_variable}, {"compgen", made_by_translator},
      {"elifouse", nested_choice}, {"lab", labelled}, {"dontpull", holds_rows},
      {"dyproc", calls_row_result}, {"dyvardec", rows_of_variables},
      {"dydec", rows_of_declarations}, {"genproc", generator_routine},
      {"locgen", local_generator}, {"locdydec", local_row_declaration}});
  // clang-format on
}

// A separate table, since the flags of routines are another type; "genproc" here belongs to
// RoutineFlag and not to ClauseFlag.
std::string bits_text(RoutineFlags flags) {
  using enum RoutineFlag;
  // clang-format off
  return flag_names(flags, {{"cc", body_is_clause}, {"operator", operator_}, {"val", is_value},
                            {"hole", hole}, {"genproc", generator_routine},
                            {"globscope", global_scope}});
  // clang-format on
}

// The switch has no default, so compilers can warn when a new row of operations.def has no case. A
// code that TreeOp does not name passes through the switch and is shown as "SPARE".
std::string operation_description(const ApplyOperation& operation, const std::string& mode_field) {
  const std::string& mode = mode_field;
  const std::string result = " | result mode" + mode_field;
  // Taken from the raw parameter, which exists for every operation. The typed accessors assert
  // that the operation has a parameter of their kind, so they are called only inside the matching
  // cases.
  const std::string n = to_string(operation.param);
  // For indexing, the parameter leaves out the row itself: 2 subscripts make 3 operands.
  const std::string with_row = to_string(operation.param + 1) + " operands";

  using enum TreeOp;
  // clang-format off
  switch (operation.op) {
    case generator_of_value:     return "statgrab | 1 operand | " + storage_text(operation.storage()) +
                                    " generation" + mode;
    case pack_arguments:         return "parampack | " + n + " operands | mode of proc" + mode;
    case select:                 return "select | 1 operand | " + n + "th field" + result;
    case copy_to_flex:           return "copy | 1 operand" + result;
    // The two numbers of a trim come from different places: param counts its operands, while the
    // mode's number holds the bits of the TrimShape.
    case trim:                   return "trim | " + n + " operands | " +
                                    trim_text(TrimShape::from_bits(operation.mode.number())) + mode;
    case simple_index:           return "simple index | " + with_row + " | " + n + " subscripts" +
                                    result;
    case trim_index:             return "trim index | " + with_row + result;
    case dynamic_generator:      return "dyngrab | 2 operands" + result;
    case bounds:                 return "bound pack | " + n + " operands" + result;
    case dyadic:                 return "dyadic op | opnumber=" +
                                    dyadic_text(operation.operator_number()) + result;
    case monadic:                return "monadic op | opnumber=" +
                                    monadic_text(operation.operator_number()) + result;
    case straighten:             return "straight | 2 operands" + mode + " | mode of original=" +
                                    straightened_text(operation.param);
    case hold_for_straightening: return "prestraight | 1 operand" + result;
    case straight_index:         return "strindex | 2 operands" + result;
    // The AssignKind is shown as a number: 1 for the whole row, 2 for element by element.
    case assign:                 return "assign | 2 operands | param=" + n + result;
    case default_bound:          return "default bound | no operands" + result;
    case deref:                  return "deref" + result;
    case call:                   return "call" + result + call_text(operation.call_kind());
    case voiding:                return "VOID";
    case nil_to_mode:            return "NIL to " + mode;
    case jump_to_procedure:      return "GOTO | procedure to mode" + mode;
    case jump_to_mode:           return "GOTO | coerce to mode" + mode;
    case real_to_compl:          return "REAL to COMPL" + result;
    case int_to_real:            return "INT to REAL" + result;
    case int_to_bits:            return "xxib" + result;
    case add_dimension:          return "ARRAY to ARRAY" + result;
    case vector_to_row:          return "VECTOR to ARRAY" + result;
    case istruct_to_vector:      return "I-STRUCT to VECTOR" + result;
    case scalar_to_istruct:      return "1 STRUCT" + result;
    case unite:                  return "unite | non UNION operand to " + n + "th mode of " + mode;
    case unite_union:            return "uniteu | UNION operand to mode" + mode;
    case istruct_to_row:         return "isarr | coerce to " + n + " dimensional array" + result;
    case skip_to_mode:           return "SKIP to " + mode;
    case scalar_to_vector:       return "to VEC" + result;
    case scalar_to_row:          return "to ARRAY" + result;
    case deunite:                return "deunite to " + mode;
    case bits_to_row_bool:       return "BITS to VEC BOOL" + result;
    case vacuum:                 return "vacuum | coerce EMPTY to " + mode;
    case ytype_to_mode:          return "Y TYPE to " + mode;
    case mode_to_xtype:          return mode + "to X TYPE";
    // Neither the mode nor the parameter is shown for this operation and the next.
    case static_generator:       return "static generator";
    case format:                 return "format";
  }
  // clang-format on
  return "SPARE";
}

}  // namespace vantel
