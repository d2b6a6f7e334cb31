#include "quarvel/codegen/declarations/routines.h"
#include "quarvel/codegen/tracking/proven_loops.h"

namespace vantel::codegen {
namespace {

std::string remark(const CEmitter& e, std::string_view text) {
  return std::string(e.driver.options.verbose ? text : "");
}

void name_routine(CEmitter& e, RoutineInfo& entry, const KeptLink* kept) {
  UniqueNames& names = e.driver.names;
  const KeptCForm* previous = kept ? kept->previous : nullptr;
  const bool was_a_routine = previous && !previous->macro && !previous->identity;
  entry.unique_name = was_a_routine ? previous->unique_name : names.next_unique_name();
  entry.fn_name = entry.c_name = unique_c_name(entry.name, entry.unique_name);
  if (entry.global) return;
  entry.fn_name = unique_c_name(entry.name, names.next_unique_name());
  entry.env_name = unique_c_name(entry.name, names.next_unique_name());
}

// Whether C passes a value of the mode as a structure.
bool is_passed_whole(const CEmitter& e, Mode mode) {
  return e.modes.is_structured_value(mode) ||
         (!mode.is_ref() && family_of(mode) == Family::complex);
}

// A generator is written into its callers, unless its C sets a jump buffer, which a function that
// is inlined may not do. That is known only when its body ends, so until then its head begins with
// a piece that may still be revised, and the two words have the same length.
constexpr std::string_view inlined_generator = "A_GENERATOR ";
constexpr std::string_view generator_apart = "A_STATIC    ";
static_assert(inlined_generator.size() == generator_apart.size());

// The head of a routine's function, all but the linkage, which the caller writes, and the C names
// of its parameters.
struct RoutineHead {
  std::string text;
  std::vector<std::string> parameters;
};

RoutineHead routine_head(CEmitter& e, const RoutineInfo& entry,
                         const std::vector<DeclarationNumber>& parameters) {
  RoutineHead head;
  std::vector<std::string> list;
  const auto add = [&](std::string declared, std::string name) {
    list.push_back(std::move(declared));
    head.parameters.push_back(std::move(name));
  };
  bool takes_whole_values = false;
  for (DeclarationNumber parameter : parameters) {
    const IdentifierInfo& id = e.symbols.id_info(parameter);
    add(concat(e.types.c_plain_type(id.representation_mode), ' ', id.c_name, " A_UNUSED"),
        id.c_name);
    takes_whole_values = takes_whole_values || is_passed_whole(e, id.representation_mode);
  }
  Mode result = e.modes.result_mode(entry.mode);
  if (e.types.returns_through_pointer(result)) {
    add(e.types.c_value_type(result) + " *ReturnedValue", "ReturnedValue");
    result = void_mode;
  }
  if (!entry.global) add("void *NonLocals A_UNUSED", "NonLocals");
  if (list.empty()) list.push_back("void");
  head.text = concat(takes_whole_values ? "A_KEEPS_CALLS " : "", e.types.c_value_type(result), ' ',
                     entry.fn_name, '(', join(list, ", "), ')');
  return head;
}

// The prototype, and the head of the function.
void write_heads(CEmitter& e, RoutineInfo& entry, const std::string& header, bool kept,
                 bool generator) {
  CStreams& streams = e.driver.streams;
  streams.put(prototype_stream, newline);
  e.levels.code("");
  if (generator && !kept) {
    entry.inlining = {streams.put_revisable(prototype_stream, inlined_generator),
                      e.levels.put_revisable_code(inlined_generator)};
  } else {
    const std::string_view linkage = kept ? "" : "A_STATIC ";
    streams.put(prototype_stream, linkage);
    e.levels.put_code_start(linkage);
  }
  streams.put_line(prototype_stream, header, ';');
  e.levels.code(header);
}

void declare_local(CEmitter& e, int level, const std::string& type, const std::string& name,
                   std::string_view purpose) {
  e.levels.block_head(level, concat(type, ' ', name, ';', remark(e, purpose)));
  e.levels.note_local(level, name);
}

void make_closure(CEmitter& e, const RoutineInfo& entry) {
  const Options& options = e.driver.options;
  const int level = entry.declaration_level;
  declare_local(e, level, e.types.c_value_type(entry.mode), entry.c_name,
                "   /* proc value of non-global proc */");

  std::string_view macro = options.mark_closures ? "A_MARKED_CLOSURE" : "A_CLOSURE";
  std::string environment = entry.env_name;
  // An environment on the stack has one place in its maker's frame. Where the making may run again,
  // in a loop or after a label, each would overwrite the one before, which may still be called.
  if (options.stack_closures && !e.levels.repeats(level)) {
    macro = "A_STACK_CLOSURE";
    environment = e.driver.names.next_unique_name();
    declare_local(e, level, entry.env_name, environment,
                  "  /* proc non-locals allocated on stack */");
  }
  note_collection(e, level);
  e.levels.code(level,
                concat(macro, "( ", entry.c_name, ", ", entry.fn_name, ", ", environment, " );"));
}

void open_environment(CEmitter& e, const RoutineInfo& entry) {
  e.levels.code(concat("#define NL(x) (((", entry.env_name, " *)NonLocals)->x)"));
  e.levels.environment("typedef struct" + remark(e, "   /* env of non-global proc */"));
  e.levels.environment(e.driver.options.mark_closures ? "{ A68_INT mark;" : "{");
}

// `value` is what the maker of the routine whose body is `level` sees.
void copy_non_local(CEmitter& e, int level, const std::string& name, const Value& value) {
  const RoutineInfo& user = e.symbols.routine(e.levels.routine(level));
  ASSERT("IDENTIFIERS - global routine uses a non-local", !user.global);
  e.levels.environment(level, concat(e.types.c_value_type(value.mode), ' ', name, ';'));
  if (const std::string padding = e.types.field_padding(value.mode); !padding.empty())
    e.levels.environment(level, padding);
  e.levels.code(user.declaration_level,
                concat("(( ", user.env_name, " * ) ( ", user.c_name, ".nonlocals )) -> ", name,
                       " = ", e.cfragment(value), ';'));
  // The variable has the field's name, which nothing else in the function has.
  if (!value.is<Label>() && is_read_on_entry(e, value.mode)) {
    e.levels.block_head(
        level, concat(e.types.c_value_type(value.mode), ' ', name, " = ", nl_text(name), ';'));
    e.levels.note_local(level, name);
  }
}

}  // namespace

void declare_routine(CEmitter& e, const Routine& routine,
                     const std::vector<DeclarationNumber>& parameters, bool global,
                     const KeptLink* kept) {
  RoutineInfo& entry = e.symbols.routine(routine.declaration_number);
  entry.mode = routine.mode;
  entry.name = routine.name;
  entry.declaration_level = e.levels.current() - 1;
  entry.global = global;
  name_routine(e, entry, kept);

  const RoutineHead head = routine_head(e, entry, parameters);
  write_heads(e, entry, head.text, kept != nullptr,
              routine.flags.has(RoutineFlag::generator_routine));
  // Where the body sets a jump buffer, the parameters stay in memory as its locals do. None of them
  // changes, but a C compiler cannot always see so, and warns that the jump may clobber it.
  for (const std::string& name : head.parameters) e.levels.note_local(name);
  if (entry.global) return;
  make_closure(e, entry);
  open_environment(e, entry);
}

void settle_inlining(CEmitter& e) {
  const RoutineInfo& entry = e.symbols.routine(e.levels.routine(e.levels.current()));
  if (!e.levels.has_jump_buffer()) return;
  for (std::size_t piece : entry.inlining) e.driver.streams.revise(piece, generator_apart);
}

void close_environment(CEmitter& e) {
  const RoutineInfo& entry = e.symbols.routine(e.levels.routine(e.levels.current()));
  if (entry.global) return;
  if (!e.levels.uses_non_locals()) e.levels.environment("int dummy;");
  e.levels.environment(concat("} ", entry.env_name, ';'));
  for (const std::string& line : e.levels.take_environment())
    e.levels.declaration(entry.declaration_level, line);
}

// A level that has it already has had it from the level outside, so the walk can stop there.
void record_non_local(CEmitter& e, DeclarationNumber d, const Value& value, int declaring_level) {
  for (int level = e.levels.current();
       level > declaring_level && e.levels.add_used_at_level(d, level); --level) {
    const ValueFlags seen_by_maker = level - 1 > declaring_level ? ValueFlag::non_local : no_flags;
    copy_non_local(e, level, e.symbols.declaration_name(d),
                   {value.mode, seen_by_maker, value.form});
  }
}

}  // namespace vantel::codegen
