/*
 * Writes the code for an assignment, either directly or as a call of a routine that CopyWriter
 * makes for the mode. generate_copy_routine chooses, and the routine's parts call it again for
 * their fields, members or elements, so a nested mode gets a routine of its own when it needs one.
 * copy_routines in the compilation remembers each finished routine, so later assignments of the
 * mode only call it. The destination is put before the source throughout.
 */
#include "quarvel/frontend/made_routines/copy_routines.h"

#include <algorithm>

#include "quarvel/driver/records/match.h"
#include "quarvel/frontend/made_routines/made_routine.h"

namespace vantel::frontend {
namespace {

constexpr ClauseFlags compgen = ClauseFlag::made_by_translator;

// Gives a FLEX destination a fresh copy of the source, and with it the source's bounds.
void assign_fresh_copy(Compilation& c, Mode mode) {
  c.out.apply(TreeOp::copy_to_flex, c.modes.normalise_mode(mode));
  put_assign(c, mode, AssignKind::whole);
}

// Reached only for modes that need no copy routine. A mode with rows that normalising changes is
// taken to be FLEX and gets new rows; one that it leaves alone is assigned by its elements.
void assign_directly(Compilation& c, Mode mode) {
  if (!c.modes.mode_class(mode).has_rows())
    put_assign(c, mode, AssignKind::whole);
  else if (c.modes.normalise_mode(mode) != mode)
    assign_fresh_copy(c, mode);
  else
    put_assign(c, mode, AssignKind::elements);
}

// Writes the copy routine of one mode. Where new storage has been filled with a shallow copy, its
// components are assigned again as if they were FLEX, which gives them rows of their own.
class CopyWriter {
 public:
  // routine_ has to stay declared before the two parameters, because members are initialised in
  // that order and the parameters are declared inside it. destination_ comes before source_, as
  // callers put them.
  CopyWriter(Compilation& c, Mode mode)
      : c_(c),
        mode_(mode),
        routine_(c, Message::word_assignment,
                 RoutineFlag::body_is_clause | RoutineFlag::global_scope,
                 c.modes.assignment_mode(mode)),
        destination_(routine_.declare(DeclarationType::parameter, mode.ref())),
        source_(routine_.declare(DeclarationType::parameter, c.modes.normalise_mode(mode))) {}

  DeclarationNumber write() {
    const Mode result = mode_.ref();
    c_.out.clause(ClausePart::begin, result, compgen | ClauseFlag::sequenced, result.number());
    match(
        c_.modes[mode_], [&](const StructMode& structure) { copy_fields(structure); },
        [&](const UnionMode& united) { copy_member(united); },
        [&](const IstructMode& istruct) { copy_as_vector(istruct); },
        [&](const VectorMode& vector) { copy_elements(vector.element, 0, vector.flex); },
        [&](const RowMode& row) { copy_elements(row.element, row.dimensions - 1, row.flex); },
        [](const auto&) {});
    // Comes last so that the routine yields its destination, as a direct assignment does.
    c_.out.load(destination_);
    c_.out.clause(ClausePart::end, no_mode, compgen, result.number());
    routine_.end();
    return routine_.number();
  }

 private:
  void copy_fields(const StructMode& structure) {
    int number = 0;
    for (const StructField& field : structure.fields)
      copy_part(TreeOp::select, field.mode, c_.modes.normalise_mode(field.mode), ++number);
  }

  void copy_as_vector(const IstructMode& istruct) {
    const Mode vector = c_.modes.find_vector_mode(istruct.element);
    copy_part(TreeOp::istruct_to_vector, vector, c_.modes.normalise_mode(vector), 0);
  }

  // Copies what one operation makes of the source to what it makes of the destination.
  void copy_part(TreeOp op, Mode mode, Mode source_mode, int param) {
    c_.out.load(destination_);
    c_.out.apply(op, mode.ref(), param);
    announce_assignment(c_, mode);
    c_.out.load(source_);
    c_.out.apply(op, source_mode, param);
    generate_copy_routine(c_, mode);
    end_statement(c_);
  }

  void load_both() {
    c_.out.load(destination_);
    // Warns directly, because announce_assignment stays silent for a mode that needs a copy
    // routine, and mode_ is such a mode; yet what follows here is a plain assignment.
    c_.out.warn(Warning::assign);
    c_.out.load(source_);
  }

  void copy_member(const UnionMode& united) {
    load_both();
    // Put as one operation, since generate_copy_routine would lead back to the routine being
    // written. It also settles the members without rows, so only the others need a case below.
    put_assign(c_, mode_, AssignKind::whole);
    end_statement(c_);

    const auto has_rows = [&](Mode member) { return c_.modes.mode_class(member).has_rows(); };
    // With three members of which the second and third have rows, cases is 2: the first case
    // carries -2 and position 2, the next carries 2 and position 3, and the out part carries 3.
    // Positions count the skipped members too.
    const int cases = static_cast<int>(std::ranges::count_if(united.members, has_rows));
    DeclaredIdentifier value = c_.new_anonymous(no_mode);
    c_.out.clause(ClausePart::conformity_case, mode_, compgen, void_mode.number());
    c_.out.load(source_);
    int position = 0;
    int case_number = 0;
    for (Mode member : united.members) {
      ++position;
      if (!has_rows(member)) continue;
      if (++case_number == 1)
        c_.out.clause(ClausePart::conformity_in, void_mode, compgen, -cases);
      else
        c_.out.clause(ClausePart::choice_comma, void_mode, compgen, case_number);
      value.mode = member;
      copy_case(value, position);
    }
    c_.out.clause(ClausePart::conformity_out, void_mode, compgen, cases + 1);
    c_.out.put(LoadSpecial{SpecialValue::skip});
    c_.out.void_value();
    c_.out.clause(ClausePart::conformity_esac, void_mode, compgen, void_mode.number());
    c_.out.semicolon(compgen);
  }

  void copy_case(const DeclaredIdentifier& value, int position) {
    c_.out.clause(ClausePart::union_choice, value.mode, compgen | ClauseFlag::declares, position);
    c_.out.declare(DeclarationType::conformity, value);
    // Taken as FLEX, so that the member gets new rows; after the shallow copy it still shares
    // those of the source.
    const Mode flexible = c_.modes.flex_form(value.mode);
    c_.out.load(destination_);
    c_.out.apply(TreeOp::deunite, flexible.ref());
    copy_from(value.declaration_number, flexible);
    c_.out.void_value();
  }

  void copy_elements(Mode element, int inner_dimensions, bool flex) {
    if (flex) {
      load_both();
      assign_fresh_copy(c_, mode_);
      // The elements are to be assigned as FLEX too. For a row of 3 dimensions inner_dimensions is
      // 2, so element becomes a 2-dimensional array of the flexible innermost mode.
      const Mode innermost = c_.modes.flex_form(c_.modes.innermost_element(mode_));
      element = c_.modes.find_array_mode(innermost, inner_dimensions);
    } else {
      c_.out.load(destination_);
    }
    const DeclaredIdentifier to = c_.new_anonymous(element.ref());
    const DeclaredIdentifier from = c_.new_anonymous(element);
    c_.out.warn(Warning::forall);
    c_.out.load(source_);
    c_.out.warn(Warning::forall);
    c_.out.clause(ClausePart::forall, no_mode, compgen, 2);
    // The controls are declared in the reverse order of the rows: the source was put last and
    // comes first.
    c_.out.declare(DeclarationType::forall_control, from);
    c_.out.declare(DeclarationType::forall_control, to);
    c_.out.clause(ClausePart::do_, void_mode, compgen | ClauseFlag::sequenced);
    c_.out.load(to.declaration_number);
    copy_from(from.declaration_number, element);
    end_statement(c_);
    c_.out.clause(ClausePart::od, no_mode, compgen);
    c_.out.semicolon(compgen);
  }

  // Copies to the name that has just been put.
  void copy_from(DeclarationNumber source, Mode mode) {
    announce_assignment(c_, mode);
    c_.out.load(source);
    generate_copy_routine(c_, mode);
  }

  Compilation& c_;
  Mode mode_;
  MadeRoutine routine_;
  DeclarationNumber destination_;
  DeclarationNumber source_;
};

void call_copy_routine(Compilation& c, Mode mode) {
  DeclarationNumber& routine = c.copy_routines[mode];
  // write() may come back here for component modes, so references into copy_routines have to
  // survive new entries.
  if (routine == no_declaration) routine = CopyWriter(c, mode).write();
  c.out.apply(TreeOp::pack_arguments, c.modes.assignment_mode(mode), 2);
  c.out.load(routine);
  c.out.call(mode.ref());
}

}  // namespace

void announce_assignment(Compilation& c, Mode mode) {
  if (!c.modes.needs_copy_routine(mode)) c.out.warn(Warning::assign);
}

// The forbidden modes are tested first, so that they get a message and no routine is written for
// them.
void generate_copy_routine(Compilation& c, Mode mode) {
  if (mode == xtype_mode || mode == ytype_mode)
    c.reporter.report(Message::xtype_assigned);
  else if (c.modes.as<StraightMode>(mode))
    c.reporter.report(Message::straight_assigned);
  else if (c.modes.needs_copy_routine(mode))
    call_copy_routine(c, mode);
  else
    assign_directly(c, mode);
}

}  // namespace vantel::frontend
