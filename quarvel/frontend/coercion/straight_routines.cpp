/*
 * Writes and remembers the routines that pick out one component of a vector, istruct, row,
 * structure or union and coerce it to the base of a STRAIGHT mode. can_straighten and
 * straight_routine share one record for each pair of straight and source mode: the first use
 * settles whether the components fit, and the routine is added when it is first asked for.
 * StraightWriter puts operands before their operator and ends each path in a coercion to the base.
 * straight_routine expects a pair that can_straighten accepts, since a mode of another kind would
 * get a routine with an empty body.
 */
#include "quarvel/frontend/coercion/straight_routines.h"

#include <algorithm>

#include "quarvel/driver/records/match.h"
#include "quarvel/driver/records/operand_classes.h"
#include "quarvel/frontend/coercion/coerce.h"
#include "quarvel/frontend/made_routines/made_routine.h"
#include "quarvel/frontend/state/module_streams.h"

namespace vantel::frontend {
namespace {

constexpr ClauseFlags compgen = ClauseFlag::made_by_translator;

// The arithmetic of a subscript, each in its version for these operands.
constexpr OperatorNumber lwb_of_row = standard_operator(MonadicOp::lwb, OperandClass::row);
constexpr OperatorNumber int_minus = standard_operator(DyadicOp::minus, OperandClass::integer);
constexpr OperatorNumber int_plus = standard_operator(DyadicOp::plus, OperandClass::integer);
constexpr const char* decimal_one = "a1";

// A component of a name is itself a name: for a source REF STRUCT with an INT field this gives REF
// INT, and for the plain STRUCT it gives INT.
Mode as_seen_from(Mode source, Mode component) {
  return source.is_ref() ? component.ref() : component;
}

class StraightWriter {
 public:
  // The members are initialised in the order of their declaration, so the routine exists before
  // its parameters, and the position is declared before the object. That must match the order of
  // the parameters in the mode given to routine_.
  StraightWriter(Compilation& c, Mode source, Mode base, Mode parameter)
      : c_(c),
        source_(source),
        base_(base),
        parameter_(parameter),
        routine_(c, Message::word_straight_routine, RoutineFlag::global_scope,
                 c.modes.find_proc_with_parameters_mode(base, {int_mode, parameter})),
        position_(routine_.declare(DeclarationType::parameter, int_mode)),
        object_(routine_.declare(DeclarationType::parameter, parameter)) {}

  DeclarationNumber write() {
    match(
        c_.modes[source_], [&](const VectorMode& vector) { index_vector(vector); },
        [&](const IstructMode& istruct) { index_istruct(istruct); },
        [&](const RowMode& row) { index_row(row); },
        [&](const StructMode& structure) { choose_field(structure); },
        [&](const UnionMode& united) { choose_member(united); }, [](const auto&) {});
    routine_.end();
    return routine_.number();
  }

 private:
  void index_vector(const VectorMode& vector) {
    c_.out.load(object_);
    index_by_position(vector.element);
  }

  void index_istruct(const IstructMode& istruct) {
    c_.out.load(object_);
    c_.out.apply(TreeOp::istruct_to_vector, c_.modes.find_vector_mode(istruct.element).ref());
    index_by_position(istruct.element);
  }

  // Expects the name of a vector to have been put already. The position serves as the index
  // unchanged, whereas a row needs its lower bound added.
  void index_by_position(Mode element) {
    c_.out.warn(Warning::index);
    c_.out.load(position_);
    c_.out.apply(TreeOp::simple_index, element.ref(), 1);
    deliver(element);
  }

  void index_row(const RowMode& row) {
    c_.out.load(object_);
    c_.out.warn(Warning::index);
    // Only the first dimension is indexed; each further one gets a plain trim. So three dimensions
    // give two trims and a trim_index, and one dimension gives no trim and a simple_index.
    put_first_subscript();
    for (int d = 1; d < row.dimensions; ++d) c_.out.apply(TreeOp::trim, no_mode);
    const TreeOp index = row.dimensions == 1 ? TreeOp::simple_index : TreeOp::trim_index;
    c_.out.apply(index, row.element.ref(), row.dimensions);

    // A slice that is straightened in its turn must outlive this call.
    if (!can_coerce_component(c_, as_seen_from(source_, row.element), base_, Strength::firm)) {
      // components_fit admits what uniting can reach, so a component that firm cannot coerce
      // arrives here. Its value is copied to the heap, and the name of the copy replaces the name
      // of the slice for deliver.
      c_.out.apply(TreeOp::deref, row.element);
      c_.out.generator(TreeOp::generator_of_value, c_.modes.flex_mode(row.element).ref(),
                       Storage::heap);
    }
    deliver(row.element);
  }

  // LWB object - 1 + position
  void put_first_subscript() {
    // With a lower bound of 3, position 1 gives 3 - 1 + 1 = 3 and position 2 gives 4. The object
    // is loaded a second time because LWB uses up its operand, while the name loaded by index_row
    // must remain for the index.
    c_.out.load(object_);
    c_.out.apply(TreeOp::deref, c_.modes.normalise_mode(parameter_.referent()));
    c_.out.apply(TreeOp::monadic, int_mode, lwb_of_row.number());
    c_.out.put(LoadNumber{int_mode, decimal_one});
    c_.out.apply(TreeOp::dyadic, int_mode, int_minus.number());
    c_.out.load(position_);
    c_.out.apply(TreeOp::dyadic, int_mode, int_plus.number());
  }

  // Puts a case clause on the position with one choice for each field, so position 2 selects the
  // second field. There is no out part.
  void choose_field(const StructMode& structure) {
    c_.out.clause(ClausePart::case_, int_mode, compgen, base_.number());
    c_.out.load(position_);
    c_.out.clause(ClausePart::in, base_, compgen, static_cast<int>(structure.fields.size()));
    int number = 0;
    for (const StructField& field : structure.fields) {
      // The mark `in` already opens the first choice, so commas start with the second: three
      // fields give `in` with the count 3, then commas numbered 2 and 3.
      if (++number > 1) c_.out.clause(ClausePart::in_comma, base_, compgen, number);
      c_.out.load(object_);
      c_.out.apply(TreeOp::select, field.mode.ref(), number);
      deliver(field.mode);
    }
    c_.out.clause(ClausePart::esac, no_mode, compgen, base_.number());
  }

  // Chooses by the member that the union holds at run time; the position is not read. The source
  // is no name here, because components_fit refuses names of unions, so source_ is the mode of the
  // dereferenced object.
  void choose_member(const UnionMode& united) {
    c_.out.clause(ClausePart::conformity_case, source_, compgen, base_.number());
    c_.out.load(object_);
    c_.out.apply(TreeOp::deref, source_);
    c_.out.clause(ClausePart::conformity_in, base_, compgen,
                  static_cast<int>(united.members.size()));
    int number = 0;
    for (Mode member : united.members) {
      if (++number > 1) c_.out.clause(ClausePart::choice_comma, base_, compgen, number);
      c_.out.clause(ClausePart::union_choice, member, compgen, number);
      deliver_member(member);
    }
    c_.out.clause(ClausePart::conformity_esac, no_mode, compgen, base_.number());
  }

  // A VOID member takes no room in the union, and so has no name.
  void deliver_member(Mode member) {
    if (member == void_mode) {
      c_.out.put(LoadSpecial{SpecialValue::empty});
      UnitValue empty{void_mode};
      return coerce_component(c_, empty, base_);
    }
    c_.out.load(object_);
    c_.out.apply(TreeOp::deunite, member.ref());
    deliver(member);
  }

  // The name of the component has just been put.
  void deliver(Mode component) {
    // The routine reaches its object through a name even when the source is a plain value, so what
    // was put is a name in both cases. It is dereferenced once for a plain source, which brings it
    // to the mode that components_fit tested.
    UnitValue value{component.ref()};
    if (!source_.is_ref()) dereference(c_, value);
    coerce_component(c_, value, base_);
  }

  Compilation& c_;
  Mode source_;
  Mode base_;
  Mode parameter_;
  MadeRoutine routine_;
  DeclarationNumber position_;
  DeclarationNumber object_;
};

bool components_fit(Compilation& c, Mode source, Mode base) {
  const Mode object = source.without_refs();
  // The mode of "" has no components, and is a sequence all the same.
  if (c.modes.count_components(object) == 0 && !c.modes.as<IstructMode>(object)) return false;
  // The member of a united variable has no name of its own.
  if (source.is_ref() && c.modes.as<UnionMode>(object)) return false;
  // For the mode of "" there is nothing to test, so the answer is true. The strength allowed here
  // is the limit that index_row relies on.
  return std::ranges::all_of(components_of(c.modes[object]), [&](Mode component) {
    return can_coerce_component(c, as_seen_from(source, component), base, Strength::uniting);
  });
}

// Remembered, since a mode may occur in another one any number of times.
Straightening& straightening(Compilation& c, Mode source, Mode straight) {
  const auto known = c.straightenings.find({straight, source});
  if (known != c.straightenings.end()) return known->second;
  const bool possible = components_fit(c, source, c.modes.as<StraightMode>(straight)->base);
  // Stored without a routine, so asking whether a source can be straightened puts no code.
  return c.straightenings[{straight, source}] = {possible};
}

}  // namespace

bool can_straighten(Compilation& c, Mode source, Mode straight) {
  return straightening(c, source, straight).possible;
}

DeclarationNumber straight_routine(Compilation& c, Mode source, Mode straight, Mode parameter) {
  DeclarationNumber& routine = straightening(c, source, straight).routine;
  if (routine != no_declaration) return routine;
  const int stream = c.out.stream();
  // Must come before the writer is constructed, since its constructor already begins the routine
  // and declares the parameters. The caller's stream is set again afterwards, so that its own code
  // goes on where it was.
  c.out.set_stream(imports_stream);
  routine = StraightWriter(c, source, c.modes.as<StraightMode>(straight)->base, parameter).write();
  c.out.set_stream(stream);
  return routine;
}

}  // namespace vantel::frontend
