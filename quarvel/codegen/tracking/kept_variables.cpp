#include "quarvel/codegen/tracking/kept_variables.h"

#include <algorithm>

#include "quarvel/codegen/emitter.h"
#include "quarvel/codegen/values/properties.h"

namespace vantel::codegen {
namespace {

// A mark is the loop's number and a letter, perhaps followed by more, between these. No C text has
// these characters, nor does any other mark of the code generator begin with the first.
constexpr char mark_start = '\x04';
constexpr char mark_end = '\x05';

enum MarkKind : char {
  use = 'v',                // Followed by the variable's serial number.
  put_back = 'b',           // A line of its own.
  take_again = 'a',         // A line of its own.
  kept_macro = 'k',         // Ends the name of a subscript's macro.
  put_back_argument = ',',  // Ends its arguments.
};

// The subscripts of rows of up to so many dimensions put the copies back before their faults.
constexpr int max_kept_dimensions = 2;

std::string mark(int loop, MarkKind kind, std::string_view rest = "") {
  return concat(mark_start, std::to_string(loop), static_cast<char>(kind), rest, mark_end);
}

// A scalar that no other module reaches, declared in a program: a DECS module's routines may be
// reached from anywhere, and its macros may name it.
bool is_keepable(const CEmitter& e, const IdentifierInfo& id) {
  if (!id.variable || id.level != global_level || id.kept || id.imported || id.macro ||
      id.renewed || id.c_function || !id.alien_text.empty() || e.driver.module.is_decs() ||
      id.mode.ref_depth() != 1)
    return false;
  const Mode value = id.mode.referent();
  const std::optional<Family> family = family_of(value);
  return value == bool_mode || value == char_mode ||
         (family && *family != Family::complex && value == e.types.value_representation(value));
}

// The loop open at this level, if it may yet keep anything.
KeepingLoop* keeping_loop(CEmitter& e) {
  std::vector<KeepingLoop>& loops = e.kept_variables.loops;
  if (loops.empty() || loops.back().level != e.levels.current() || loops.back().spoilt)
    return nullptr;
  return &loops.back();
}

// What may look at a kept variable, or change it behind its copy: a value that calls, or faults
// otherwise than by a subscript, or reaches memory through a name that it has loaded; and whether
// it reads or assigns a variable that a loop may keep.
struct Sight {
  bool sees = false;
  bool touches = false;
};

// A variable's own storage, or an element or field of it, which no NIL name can stand for.
bool is_own_storage(const CEmitter& e, const Value& name) {
  if (const auto* id = name.as<IdentifierValue>())
    return is_identifier_number(id->declaration_number) &&
           e.symbols.id_info(id->declaration_number).variable;
  if (name.is_tree(TreeOp::simple_index)) return true;
  if (!name.is_tree(TreeOp::select)) return false;
  const Value& structure = name.as<OperatorTree>()->operands.front();
  return !structure.mode.is_ref() || is_own_storage(e, structure);
}

bool is_quiet_formula(const CEmitter& e, const OperatorTree& tree, Mode mode) {
  if (!tree.is_formula() || !is_self_contained_formula(e, tree, mode, tree.operands)) return false;
  if (tree.op == TreeOp::monadic) {
    switch (tree.operator_number().monadic()) {
      case MonadicOp::plus:
      case MonadicOp::minus:
      case MonadicOp::negation:
      case MonadicOp::abs:
      case MonadicOp::odd:
      case MonadicOp::sign:
      case MonadicOp::upb:
      case MonadicOp::lwb: return true;
      default: return false;  // Any other may call or fault, as far as is known here.
    }
  }
  switch (tree.operator_number().dyadic()) {
    case DyadicOp::plusab:
    case DyadicOp::minusab:
    case DyadicOp::timesab: return is_own_storage(e, tree.operands.front());
    case DyadicOp::plus:
    case DyadicOp::minus:
    case DyadicOp::times:
    case DyadicOp::lt:
    case DyadicOp::gt:
    case DyadicOp::le:
    case DyadicOp::ge:
    case DyadicOp::eq:
    case DyadicOp::ne:
    case DyadicOp::conjunction:
    case DyadicOp::disjunction: return true;
    default: return false;  // Any other may call or fault, as far as is known here.
  }
}

// Whether the operation, apart from its operands, can neither call nor fault, but by a subscript
// whose test puts the copies back.
bool is_quiet(const CEmitter& e, const OperatorTree& tree, Mode mode) {
  switch (tree.op) {
    case TreeOp::voiding:
    case TreeOp::int_to_real: return true;
    case TreeOp::simple_index: {
      const Mode row = tree.operands.front().mode.without_refs();
      return e.modes.is_any_vector(row) || e.modes.dimensions(row) <= max_kept_dimensions;
    }
    case TreeOp::deref:
    case TreeOp::select: {
      const Value& operand = tree.operands.front();
      return !operand.mode.is_ref() || is_own_storage(e, operand);
    }
    case TreeOp::assign: {
      const Value& destination = tree.operands.front();
      return is_own_storage(e, destination) && !e.modes.is_dynamic_mode(deref(destination.mode));
    }
    case TreeOp::monadic:
    case TreeOp::dyadic: return is_quiet_formula(e, tree, mode);
    default: return false;  // Any other may call or fault, as far as is known here.
  }
}

Sight sight_of(const CEmitter& e, const Value& value) {
  Sight sight;
  std::vector<const Value*> unseen{&value};
  while (!unseen.empty()) {
    const Value& next = *unseen.back();
    unseen.pop_back();
    if (const auto* id = next.as<IdentifierValue>();
        id && is_identifier_number(id->declaration_number))
      sight.touches |= is_keepable(e, e.symbols.id_info(id->declaration_number));
    // A clause within may have used the copies already.
    if (const auto* held = next.as<HeldClause>())
      sight.touches |= held->code.find(mark_start) != std::string::npos;
    const auto* tree = next.as<OperatorTree>();
    if (!tree) continue;
    sight.sees |= !is_quiet(e, *tree, next.mode);
    for (const Value& operand : tree->operands) unseen.push_back(&operand);
  }
  return sight;
}

const KeptCopy& copy_of(const KeepingLoop& loop, std::size_t serial) {
  const auto copy = std::ranges::find(loop.copies, serial, &KeptCopy::serial);
  ASSERT("KEPT VARIABLES - a use has its copy", copy != loop.copies.end());
  return *copy;
}

std::string copy_arguments(CEmitter& e, const KeptCopy& copy) {
  const KeepableVariable& variable = e.kept_variables.variables.at(copy.serial);
  return concat(variable.decision, ',', variable.variable, ',', copy.local);
}

std::string for_each_copy(CEmitter& e, const KeepingLoop& loop, std::string_view macro) {
  std::vector<std::string> statements;
  for (const KeptCopy& copy : loop.copies)
    statements.push_back(concat(macro, '(', copy_arguments(e, copy), ");"));
  return join(statements, " ");
}

// The text of one mark, where `keeping` is the loop that keeps its copies, if any.
std::string settled_mark(CEmitter& e, std::string_view text, const KeepingLoop* keeping) {
  const std::size_t kind_at = text.find_first_not_of("0123456789");
  const int loop = std::stoi(std::string(text.substr(0, kind_at)));
  const auto kind = static_cast<MarkKind>(text[kind_at]);
  const std::string rest(text.substr(kind_at + 1));
  const bool kept = keeping && keeping->number == loop;
  switch (kind) {
    case use: {
      const std::size_t serial = std::stoul(rest);
      if (!kept) return e.kept_variables.variables.at(serial).variable;
      return concat("A_KEPT(", copy_arguments(e, copy_of(*keeping, serial)), ')');
    }
    case put_back: return kept ? for_each_copy(e, *keeping, "A_PUT_BACK") : "";
    case take_again: return kept ? for_each_copy(e, *keeping, "A_TAKE_AGAIN") : "";
    case kept_macro: return kept ? "_KEPT" : "";
    case put_back_argument:
      return kept ? concat(',', for_each_copy(e, *keeping, "A_PUT_BACK")) : "";
  }
  fail_assertion("KEPT VARIABLES - a mark of no kind");
}

// The code with each mark settled. A mark of a line of its own that comes to nothing takes its
// line with it.
std::string settled_code(CEmitter& e, std::string_view code, const KeepingLoop* keeping) {
  return settle_marks(code, mark_start, mark_end, [&](std::string_view body, std::size_t& after) {
    std::string text = settled_mark(e, body, keeping);
    const std::size_t start = after - body.size() - 2;
    const bool own_line = start == 0 || code[start - 1] == '\n';
    if (text.empty() && own_line && after < code.size() && code[after] == '\n') ++after;
    return text;
  });
}

void write_mark(CEmitter& e, const KeepingLoop& loop, MarkKind kind) {
  e.levels.code(mark(loop.number, kind));
}

}  // namespace

void open_keeping_loop(CEmitter& e, int number) {
  if (e.levels.current() == global_level) return;
  spoil_keeping_loops(e);
  e.kept_variables.loops.push_back({.number = number, .level = e.levels.current()});
}

std::string kept_loop_code(CEmitter& e, int number, const std::string& code) {
  std::vector<KeepingLoop>& loops = e.kept_variables.loops;
  // Loops that have joined a nest have ended, and keep nothing.
  while (!loops.empty() && loops.back().number > number) loops.pop_back();
  if (loops.empty() || loops.back().number != number) return settled_code(e, code, nullptr);
  KeepingLoop loop = std::move(loops.back());
  loops.pop_back();
  if (loop.spoilt || loop.copies.empty()) return settled_code(e, code, nullptr);

  for (KeptCopy& copy : loop.copies) {
    KeepableVariable& variable = e.kept_variables.variables.at(copy.serial);
    if (variable.decision.empty()) variable.decision = e.driver.names.next_unique_name();
    copy.local = e.driver.names.next_unique_name();
    e.levels.block_head(concat(variable.c_type, ' ', copy.local, ';'));
    e.levels.note_local(copy.local);
  }
  return concat(for_each_copy(e, loop, "A_TAKE_AGAIN"), '\n', settled_code(e, code, &loop),
                for_each_copy(e, loop, "A_PUT_BACK"), '\n');
}

void spoil_keeping_loops(CEmitter& e) { spoil_keeping_loops(e, e.levels.current()); }

void spoil_keeping_loops(CEmitter& e, int level) {
  for (KeepingLoop& loop : e.kept_variables.loops)
    if (loop.level == level) loop.spoilt = true;
}

std::optional<std::string> kept_variable_text(CEmitter& e, const IdentifierInfo& id) {
  if (!is_keepable(e, id)) return {};
  KeepingLoop* loop = keeping_loop(e);
  if (!loop) return {};
  KeepableVariable& variable = e.kept_variables.variables[id.serial];
  variable.variable = id.c_name;
  variable.c_type = e.types.c_plain_type(id.representation_mode);
  if (std::ranges::find(loop->copies, id.serial, &KeptCopy::serial) == loop->copies.end())
    loop->copies.push_back({.serial = id.serial});
  return mark(loop->number, use, std::to_string(id.serial));
}

int note_kept_load(CEmitter& e, DeclarationNumber declaration_number) {
  if (!is_identifier_number(declaration_number)) return 0;
  const IdentifierInfo& id = e.symbols.id_info(declaration_number);
  if (!is_keepable(e, id)) return 0;
  KeptVariables& kept = e.kept_variables;
  ++kept.variables[id.serial].uses;
  kept.variable_of_use.push_back(id.serial);
  kept.harmless.push_back(false);
  return static_cast<int>(kept.harmless.size()) - 1;
}

void note_kept_uses(CEmitter& e, const Value& value) {
  KeptVariables& kept = e.kept_variables;
  const auto harmless = [&](const Value& load) {
    const auto* id = load.as<IdentifierValue>();
    if (!id || id->kept_use == 0 || kept.harmless[id->kept_use]) return;
    kept.harmless[id->kept_use] = true;
    ++kept.variables[kept.variable_of_use[id->kept_use]].harmless;
  };
  if (value.is<IdentifierValue>() && !value.mode.is_ref()) return harmless(value);
  const auto* tree = value.as<OperatorTree>();
  if (!tree || tree->operands.empty()) return;
  const bool changes = tree->op == TreeOp::assign ||
                       (tree->op == TreeOp::dyadic && !tree->operator_number().is_biop() &&
                        is_assigning(tree->operator_number().dyadic()));
  if (tree->op == TreeOp::deref || (changes && value.flags.has(ValueFlag::voided)))
    harmless(tree->operands.front());
}

void note_kept_evaluation(CEmitter& e, const Value& value) {
  if (e.kept_variables.in_statement || !keeping_loop(e)) return;
  if (sight_of(e, value).sees) spoil_keeping_loops(e);
}

std::string kept_subscripts(CEmitter& e, const std::string& macro, const std::string& descriptor,
                            const std::string& subscripts) {
  const KeepingLoop* loop = keeping_loop(e);
  if (!loop || e.kept_variables.in_statement) return call_text(macro, {descriptor, subscripts});
  return call_text(macro + mark(loop->number, kept_macro),
                   {descriptor, subscripts + mark(loop->number, put_back_argument)});
}

void put_back_before_fault(CEmitter& e) {
  if (const KeepingLoop* loop = keeping_loop(e)) write_mark(e, *loop, put_back);
}

KeptStatement::KeptStatement(CEmitter& e, const Value& value) : e_(e) {
  const KeepingLoop* loop = keeping_loop(e_);
  if (!loop || e_.kept_variables.in_statement) return;
  const Sight sight = sight_of(e_, value);
  if (!sight.sees) return;
  if (sight.touches) {
    spoil_keeping_loops(e_);
    return;
  }
  loop_ = loop->number;
  write_mark(e_, *loop, put_back);
  e_.kept_variables.in_statement = true;
}

KeptStatement::~KeptStatement() {
  if (loop_ == 0) return;
  e_.kept_variables.in_statement = false;
  e_.levels.code(mark(loop_, take_again));
}

void decide_kept_variables(CEmitter& e) {
  for (const auto& [serial, variable] : e.kept_variables.variables)
    if (!variable.decision.empty())
      e.levels.declaration(concat("enum { ", variable.decision, " = ",
                                  variable.uses == variable.harmless ? "1" : "0", " };"));
}

}  // namespace vantel::codegen
