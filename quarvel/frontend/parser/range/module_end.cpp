// What completes a module: the body of a program or the KEEP list of a DECS module, then the tables
// that the code generator needs, and FINISH. A HERE clause has a keep list too.
#include "quarvel/frontend/interface/used_modules.h"
#include "quarvel/frontend/parser/declarer_parser.h"
#include "quarvel/frontend/parser/range/range_parser.h"
#include "quarvel/frontend/parser/unit/unit_parser.h"
#include "quarvel/frontend/state/module_streams.h"

namespace vantel::frontend {
namespace {

// The controls go to the stream that is current, which put_tables has left at the tables, so both
// callers chain only after it and after the last item that belongs behind the tables.
void chain_streams(ImperativeEmitter& out) {
  out.put(StreamControl::next, tables_stream);
  out.put(StreamControl::next, imports_stream);
}

}  // namespace

void RangeParser::program_body() {
  c_.out.set_stream(body_stream);
  ++c_.counters.module;
  c_.out.put(Marker::program_begin);
  p_.reader.brackets().check_outermost();
  // A body that begins with an open bracket gets a dummy declaration without a mode, put one
  // stream above the body itself.
  if (p_.at(Symbol::open)) {
    c_.out.put(declaration_of(DeclarationType::dummy, c_.new_anonymous(no_mode)), body_stream + 1);
    range_.has_inner_prelude = true;
  }
  c_.out.put(Marker::position);
  parse_unit(p_, void_mode);
  close_labels(c_);

  c_.out.put(Marker::program_end);
  put_tables();
  c_.out.put(Marker::module_end);
  chain_streams(c_.out);
}

void RangeParser::decs_end() {
  // The encoded keep list is used in two places: its declaration numbers follow the tables, while
  // the spec itself goes to the heading stream together with the module's name and levels.
  EncodedSpec encoded = keeplist_.encode_spec(c_);
  c_.out.put(Marker::decs_end);
  put_tables();
  c_.out.put(KeptDeclarations{std::move(encoded.declaration_numbers)});
  chain_streams(c_.out);

  const ModuleHeading& heading = p_.heading;
  c_.out.put(ModuleSpec{heading.name, 0, heading.local.level, heading.prelude.level,
                        std::move(encoded.spec)},
             heading_stream);
  // The labels move to the outermost range, and this one is left with none.
  c_.scopes.outermost().labels = std::exchange(range_.labels, {});
}

void RangeParser::put_tables() {
  // This clause must come before the switch of stream, as it closes the body or the declarations
  // and not the tables.
  c_.out.clause(ClausePart::finish);
  c_.out.set_stream(tables_stream);
  c_.scopes.count_identifiers();
  c_.out.put(c_.table_sizes());
  c_.out.put(ModeEntries{c_.modes.entries()});
}

void RangeParser::finish() {
  // The exception passes through run, which catches only RangeGivenUp. Without the symbol the
  // handler returns normally, and the driver goes on to its next action.
  if (p_.at(Symbol::bold_finish)) throw Finished();
  report(Message::finish_expected);
  c_.reporter.suppress();
}

void RangeParser::keep_identifier() {
  const DeclaredIdentifier& entry = identify(c_, p_.reader.tag(), p_.reader.tag_place());
  keeplist_.keep_identifier(c_, entry);
  c_.scopes.propagate_max(entry.level, entry.lifetime);
}

void RangeParser::keep_mode() { keeplist_.keep_mode(c_, p_.need(p_.reader.word().entry)); }

void RangeParser::keep_operator() {
  kept_operator_ = p_.reader.word();
  // A word without an entry is reported here, but its operands are still parsed;
  // keep_operator_version then returns without a second message.
  if (!kept_operator_.entry) report(Message::builtin_operator_kept);
  // The first declarer counts as the right operand until another follows. With one operand the
  // left stays no_mode; with two, keep_operator_operand moves the first to the left and reads the
  // second.
  kept_left_operand_ = no_mode;
  declarer_ = parse_declarer(p_);
}

void RangeParser::keep_operator_operand() {
  kept_left_operand_ = declarer_.shape.mode;
  declarer_ = parse_declarer(p_);
}

void RangeParser::keep_operator_version() {
  if (!kept_operator_.entry) return;
  for (const auto* version = kept_operator_.op.versions; version; version = version->next) {
    // Both modes must be identical, so a single operand matches only a version whose left mode is
    // no_mode.
    if (version->left != kept_left_operand_ || version->right != declarer_.shape.mode) continue;
    c_.scopes.propagate_max(version->level, version->lifetime);
    return keeplist_.keep_operator(c_, *kept_operator_.entry, *version);
  }
  c_.reporter.report(Message::operator_not_declared, kept_operator_.op.name);
}

void RangeParser::here_declaration() {
  hole_ = p_.expected_name();
  // A range outside a routine has no record to mark.
  if (range_.routine) range_.routine->routine.flags |= RoutineFlag::hole;
}

// The clause has been checked; but nothing translates it, so its spec is of no use.
void RangeParser::here_end() {
  p_.holes.take_here_entry(c_.reporter, hole_);
  c_.out.put(Unsupported::hole);
}

}  // namespace vantel::frontend
