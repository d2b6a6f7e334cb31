// The heading of a module: its name, context and USE list, or the composition that it consists of.
#include "quarvel/frontend/interface/used_modules.h"
#include "quarvel/frontend/parser/range/range_parser.h"
#include "quarvel/frontend/state/module_streams.h"

namespace vantel::frontend {

void RangeParser::program_heading() {
  p_.heading.name = p_.expected_name();
  p_.heading.type = p_.holes.declared();
  // The heading of a program allows labels at once; that of a DECS module leaves this to
  // decs_body_start.
  p_.labels_allowed = true;
}

// The declarations stand as if inside the one bracket that surrounds a program.
void RangeParser::decs_heading() {
  p_.heading.name = p_.expected_name();
  p_.heading.type = ModuleHeading::decs;
  p_.reader.brackets().open(Code::open_round);
  c_.at_decs_level = true;
}

void RangeParser::declare_formal() {
  p_.holes.declare_formal(c_.reporter, p_.reader.tag(), p_.reader.tag_place());
}

void RangeParser::decs_body_start() {
  c_.out.set_stream(body_stream);
  p_.labels_allowed = true;
  // Taken before the module's own declarations are numbered, so that the count still ends with the
  // imported ones.
  p_.last_imported = range_.declaration_count;
}

// A level other than 0 tells check_context that there is a context to enter. The 1 is provisional,
// and enter_context works out the real level.
void RangeParser::context_part_name() { p_.heading.local = {.hole = p_.reader.tag(), .level = 1}; }

void RangeParser::context_module_name() { p_.heading.local.module = p_.expected_name(); }

void RangeParser::context_void() { p_.heading.local = {}; }

void RangeParser::context_default() {
  p_.heading.local = {message_text(Message::word_default_context),
                      message_text(Message::word_program), 1};
}

void RangeParser::check_context() {
  if (p_.heading.local.level != 0) enter_context();
  // Put last, because enter_context fills in the prelude and the level. If the context cannot be
  // entered, the heading is put nevertheless.
  c_.out.put(p_.heading, heading_stream);
}

// The context is a hole of a program, whose own outermost context is the prelude.
void RangeParser::enter_context() {
  const auto details_of = [&](const ModuleContext& context) {
    return c_.services.give_module_details(context.module, SoughtName::module,
                                           /*composition=*/false);
  };
  ModuleContext& local = p_.heading.local;
  const ModuleDetails program = details_of(local);
  if (program.heading.type == ModuleHeading::missing)
    return c_.reporter.report(Message::module_not_found, local.module);
  if (program.heading.type == ModuleHeading::decs)
    return c_.reporter.report(Message::is_decs_module, local.module);

  ModuleContext& prelude = p_.heading.prelude;
  // A program that names a prelude passes it on; otherwise the program's own context is the
  // prelude. If that has level 0 too, there is none to enter.
  prelude = program.heading.prelude.level != 0 ? program.heading.prelude : program.heading.local;
  // The outer module comes first, since the program lies inside it.
  if (prelude.level != 0) use_module(c_, details_of(prelude), prelude.hole);
  use_module(c_, program, local.hole);
  // Counted from the prelude: with a counter of 5 and a prelude level of 2 the result is 3. The
  // counter has to be read after both modules have been entered.
  local.level = c_.counters.context_module - prelude.level;
}

void RangeParser::mark_used_module() {
  if (p_.at(Symbol::identifier)) p_.reader.replace(Symbol::used_module);
}

void RangeParser::use_module_name() {
  const std::string name = p_.expected_name();
  if (!name.empty()) search_used_modules(c_, name, SoughtName::module);
}

void RangeParser::composition_member() {
  // The depth is part of the key, so one name may occur at different depths but not twice at the
  // same one. A duplicate is inserted as well, so that each pop_member finds an entry of its own.
  const Member member{p_.reader.tag(), ++member_nesting_};
  if (members_.contains(member)) c_.reporter.report(Message::formal_used_twice, member.first);
  open_members_.push_back(members_.insert(member));
}

// Takes back one step of composition_member; actual_composition takes back two.
void RangeParser::actual_module() { --member_nesting_; }

void RangeParser::actual_composition() { member_nesting_ -= 2; }

void RangeParser::actual_here() {
  p_.holes.take_here_entry(c_.reporter, p_.reader.tag());
  actual_module();
}

void RangeParser::next_actual() { pop_member(); }

// Each call overwrites composed_, so composition_end asks for the member that was closed last.
void RangeParser::actuals_end() { composed_ = pop_member(); }

// The driver refuses this request, and ends the run.
void RangeParser::composition_end() {
  c_.services.give_module_details(composed_, SoughtName::module, /*composition=*/true);
}

std::string RangeParser::pop_member() {
  // Extracting by position removes just this entry, even if an equal one is open, and frees its
  // name for later use at that depth. With no member open, pop ends the run.
  return members_.extract(p_.pop(open_members_)).value().first;
}

}  // namespace vantel::frontend
