// Routine texts. The code generator must know a routine's lifetime and labels before its body, and
// both come from the body. So the parameters and the body are put one stream up, and are fetched
// behind the heading once that is complete.
#include "quarvel/frontend/made_routines/made_routine.h"
#include "quarvel/frontend/parser/declarer_parser.h"
#include "quarvel/frontend/parser/range/range_parser.h"
#include "quarvel/frontend/parser/unit/unit_parser.h"

namespace vantel::frontend {

// In the range of the declaration.
// Of the result, or of a parameter.
void RangeParser::read_declarer() { declarer_ = parse_declarer(p_); }

void RangeParser::routine_range() {
  RangeSetting setting{.routine_result = declarer_.shape.mode, .identifier = identifier_};
  if (!identifier_) {
    setting.op = operator_;
    setting.version = version_;
  }
  parse_range(p_, setting);
}

void RangeParser::routine_start() {
  if (routine_) p_.lost();
  routine_ = {{.name = message_text(Message::word_anonymous),
               .declaration_number = c_.new_routine_number()},
              range_.level,
              range_.routine};
  range_.routine = &*routine_;
  range_.repeats = true;
  if (p_.at(Symbol::open)) outlast_opening_bracket();
  c_.out.put(Marker::position);
  c_.out.raise();
}

void RangeParser::parameter_mode() {
  if (declarer_.bounds == Bounds::actual) report(Message::bounds_in_parameter);
  declarer_.shape.mode = c_.modes.normalise_mode(declarer_.shape.mode);
}

void RangeParser::parameter() {
  c_.out.declare(DeclarationType::parameter, identifier());
  make_visible(identifier());
  parameters_.push_back(identifier().mode);
}

void RangeParser::parameters_end() {
  result_ = parse_declarer(p_).shape.mode;
  set_routine_mode(c_.modes.find_proc_with_parameters_mode(result_, parameters_));
  if (!setting_.op) return;

  routine().name = setting_.op->name;
  routine().flags |= RoutineFlag::operator_;
  OperatorVersion& version = p_.need(setting_.version);
  version.declaration_number = routine().declaration_number;
  set_operands(*setting_.op, version, routine().mode);
}

void RangeParser::routine_without_parameters() {
  set_routine_mode(c_.modes.find_proc_mode(result_));
  if (setting_.op) c_.reporter.report(Message::operands_required, setting_.op->name);
}

void RangeParser::set_routine_mode(Mode mode) {
  routine().mode = mode;
  DeclaredIdentifier* declared = setting_.identifier;
  if (!declared) return;
  if (declared->mode.is_ref()) {
    declared->mode = mode.ref();
    c_.out.put(declaration_of(DeclarationType::variable, *declared), c_.out.stream() - 1);
  } else {
    declared->mode = mode;
    declared->declaration_number = routine().declaration_number;
    routine().name = declared->name;
  }
}

// A format text is a body too, in that its units are not evaluated where it stands.
void RangeParser::format_text() { is_format_ = true; }

void RangeParser::routine_body() {
  SourcePlace end;
  {
    const Override inside(c_.at_decs_level, false);
    end = parse_unit(p_, result_).end;
  }
  if (is_format_) {
    results_.front() = {.mode = format_mode, .end = end};
    return range_end();
  }
  routine_end();

  const DeclaredIdentifier* declared = setting_.identifier;
  if (declared && declared->mode.is_ref()) {
    c_.out.load(declared->declaration_number);
    c_.out.warn(Warning::assign);
    c_.out.load(routine().declaration_number);
    put_assign(c_, declared->mode.referent(), AssignKind::whole);
    c_.out.void_value();
  }
  if (routine().mode) results_.front() = {.mode = routine().mode, .end = end};
  ended_ = true;
}

void RangeParser::routine_end() {
  RoutineFlags flags;
  flags.set(RoutineFlag::is_value, !setting_.identifier && !setting_.op);
  flags.set(RoutineFlag::result_holds_rows, c_.modes.mode_class(result_).has_rows());
  routine().flags |= flags;
  c_.out.clause(ClausePart::routine_end, no_mode, ClauseFlags::from_bits(flags.bits()));
  c_.out.end_segment();
  c_.out.lower();

  c_.out.put(routine());
  close_routine_labels(c_);
  c_.out.splice_segment();
}

}  // namespace vantel::frontend
