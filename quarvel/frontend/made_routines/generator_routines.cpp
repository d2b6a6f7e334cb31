/*
 * Builds shapes, which pair a mode with an optional generator record, and puts the routines that
 * make objects of those modes. The record in c.generators is shared by the copies of a shape, and
 * its stage says whether the routine is still wanted, or has been put and can be loaded by its
 * number or through a variable. GeneratorWriter puts a routine, and inside its body the routines
 * of components that are still without one. To make an object, the generator is loaded first and
 * call_generator follows, since that adds only the argument and the call.
 */
#include "quarvel/frontend/made_routines/generator_routines.h"

#include <algorithm>
#include <utility>

#include "quarvel/frontend/made_routines/made_routine.h"

namespace vantel::frontend {
namespace {

using Stage = Generator::Stage;

constexpr ClauseFlags compgen = ClauseFlag::made_by_translator;

// The shape points at the record just pushed, so the elements of c.generators must keep their
// addresses as long as shapes are in use.
Shape new_shape(Compilation& c, Mode mode, std::vector<Shape> components) {
  c.generators.push_back({Stage::wanted, no_declaration, std::move(components)});
  return {mode, &c.generators.back()};
}

bool has_bounds(const ModeBuilder& modes, Mode mode) {
  return modes.as<RowMode>(mode) || modes.as<VectorMode>(mode);
}

// A structure may have got its generator for an indication that then turned out to have no bounds.
bool needs_generation(Compilation& c, const Shape& shape) {
  // Only a wanted generator is tested for rows. Once a routine or variable exists, it is used
  // without asking the mode again.
  if (!shape.generator || shape.generator->stage == Stage::undefined) return false;
  return shape.generator->stage != Stage::wanted || c.modes.mode_class(shape.mode).has_rows();
}

// Writes the routine of one shape. The object is first held in a variable of its flex form, so that
// assigning to a component gives that component its bounds.
class GeneratorWriter {
 public:
  // The members are initialised in the order of their declaration: mode_ is read by routine_, and
  // routine_ puts the heading before is_local_ declares the parameter. Reordering the fields would
  // break this.
  GeneratorWriter(Compilation& c, const Shape& shape, RoutineFlags flags,
                  DeclarationNumber lifetime)
      : c_(c),
        mode_(shape.mode),
        components_(shape.generator->components),
        lifetime_(lifetime),
        routine_(c, Message::word_generator,
                 flags | RoutineFlag::generator_routine | RoutineFlag::body_is_clause,
                 c.modes.generator_proc_mode(mode_), lifetime),
        is_local_(routine_.declare(DeclarationType::parameter, bool_mode)) {}

  DeclarationNumber write() {
    c_.made_anonymous_routine = true;
    c_.out.clause(ClausePart::begin, mode_, compgen | ClauseFlag::sequenced, mode_.number());
    if (has_bounds(c_.modes, mode_))
      write_row();
    else
      write_structure();
    c_.out.clause(ClausePart::end, no_mode, compgen | ClauseFlag::holds_rows, mode_.number());
    routine_.end();
    return routine_.number();
  }

  // Puts the routine of a shape that is still without one.
  static void provide(Compilation& c, const Shape& shape, RoutineFlags flags,
                      DeclarationNumber lifetime) {
    // The stage changes only after write() has returned, so a record at Stage::routine has a valid
    // number. Fields that share a record get one routine, as the second call returns here.
    if (!needs_generation(c, shape) || shape.generator->stage != Stage::wanted) return;
    shape.generator->declaration_number = GeneratorWriter(c, shape, flags, lifetime).write();
    shape.generator->stage = Stage::routine;
  }

 private:
  void write_row() {
    // The bounds come first and the parameter next, so that both stand before the generator
    // operator.
    c_.out.splice_segment();
    c_.out.load(is_local_);
    c_.out.apply(TreeOp::dynamic_generator, c_.modes.normalise_mode(mode_));
    const Shape& element = components_.front();
    // With nothing to initialise inside the elements, the object just made is left as the result
    // and no variable is declared.
    if (!needs_generation(c_, element)) return;

    // The variable is declared straight after the generated object, which is its initial value.
    // The element's routine must not be put between them.
    const Mode flexible = c_.modes.flex_form(mode_);
    const DeclarationNumber object =
        routine_.declare(DeclarationType::initialised_variable, flexible.ref());
    provide(c_, element, {}, lifetime_);
    c_.out.load(object);
    initialise_elements(flexible, element);
    deliver(object);
  }

  void write_structure() {
    for (const Shape& component : components_) provide(c_, component, {}, lifetime_);
    const Mode flexible = c_.modes.flex_form(mode_);
    const DeclarationNumber object = routine_.declare(DeclarationType::variable, flexible.ref());
    if (const auto* istruct = c_.modes.as<IstructMode>(flexible)) {
      // An ISTRUCT is seen as a VECTOR of its elements, so that the loop for rows serves it too.
      const Mode vector = c_.modes.find_vector_mode(istruct->element);
      c_.out.load(object);
      c_.out.apply(TreeOp::istruct_to_vector, vector.ref());
      initialise_elements(vector, components_.front());
    } else {
      initialise_fields(object);
    }
    deliver(object);
  }

  void initialise_fields(DeclarationNumber object) {
    int number = 0;
    for (const Shape& field : components_) {
      // Fields that are skipped count as well, because select takes the position in the whole
      // structure. If only the second of three fields needs a generator, one select is put, with
      // number 2.
      ++number;
      if (!needs_generation(c_, field)) continue;
      c_.out.load(object);
      c_.out.apply(TreeOp::select, c_.modes.flex_form(field.mode).ref(), number);
      initialise(field);
    }
  }

  // Loops over the name of a row that has just been put, one dimension at a time.
  void initialise_elements(Mode row, const Shape& element) {
    // A row of two dimensions takes two loops: the first control stands for a row of one
    // dimension, the second for the innermost element, which is then initialised. Rows inside that
    // element are left to its own generator.
    const Mode slice = components_of(c_.modes[row]).front();
    c_.out.warn(Warning::forall);
    c_.out.clause(ClausePart::forall, no_mode, compgen, 1);
    const DeclarationNumber control =
        routine_.declare(DeclarationType::forall_control, slice.ref());
    c_.out.clause(ClausePart::do_, void_mode, compgen | ClauseFlag::sequenced);
    c_.out.load(control);
    if (slice == c_.modes.innermost_element(row))
      initialise(element);
    else
      initialise_elements(slice, element);
    c_.out.clause(ClausePart::od, void_mode, compgen);
    c_.out.semicolon(compgen);
    // The control's number is free again after its loop. An inner loop has already given back its
    // own, so the count returns to what it was before this call.
    --c_.range().declaration_count;
  }

  // Assigns a new object to the name that has just been put.
  void initialise(const Shape& component) {
    c_.out.warn(Warning::assign);
    load_generator(c_, component);
    // The routine's own parameter is handed on, so a component gets the same kind of storage as
    // the object that holds it.
    c_.out.load(is_local_);
    c_.out.apply(TreeOp::pack_arguments, c_.modes.generator_proc_mode(component.mode), 1);
    c_.out.call(c_.modes.normalise_mode(component.mode), CallKind::inner_generator);
    put_assign(c_, c_.modes.flex_form(component.mode), AssignKind::whole);
    end_statement(c_);
  }

  void deliver(DeclarationNumber object) {
    c_.out.load(object);
    c_.out.apply(TreeOp::deref, mode_);
  }

  Compilation& c_;
  Mode mode_;
  const std::vector<Shape>& components_;
  DeclarationNumber lifetime_;
  MadeRoutine routine_;
  DeclarationNumber is_local_;
};

// A mode's generator is kept in a variable, so that the generators of a group of modes may call
// each other. A routine made in the mode's range uses that variable, and may outlive the range, or
// be called when the range has been entered again. So where the declaration may be elaborated more
// than once, each elaboration takes a variable of its own from the heap.
void declare_generator_variable(Compilation& c, const DeclaredIdentifier& variable) {
  if (!c.range().repeats) {
    c.out.declare(DeclarationType::variable, variable);
    return;
  }
  // Here the identifier is bound to the name that the heap generator yields. Either way it stands
  // for a variable holding a routine, so loading and assigning need not tell the two cases apart.
  c.out.generator(TreeOp::static_generator, variable.mode, Storage::heap);
  c.out.declare(DeclarationType::identity, variable);
}

}  // namespace

// A row gets a record even if its element has no generator, because its own bounds must be
// evaluated.
Shape row_shape(Compilation& c, Mode mode, Shape innermost_element) {
  return new_shape(c, mode, {innermost_element});
}

Shape structure_shape(Compilation& c, Mode mode, std::vector<Shape> components) {
  if (std::ranges::none_of(components, &Shape::generator)) return {mode};
  return new_shape(c, mode, std::move(components));
}

Shape generating_shape(Compilation& c, const BoldWord& indication, bool in_mode_declaration) {
  const Shape shape = *indication.as_mode();
  if (!shape.generator) return shape;
  c.scopes.propagate_max(indication.level, indication.lifetime);
  const Stage stage = shape.generator->stage;
  // Inside the MODE declaration a generator that is still wanted is accepted, which lets a mode
  // refer to itself. Elsewhere it is reported, and the fault shape has no generator, so nothing is
  // put for it.
  if (in_mode_declaration || stage == Stage::routine || stage == Stage::variable) return shape;
  c.reporter.report(Message::mode_not_declared, shape.mode);
  return {fault_mode};
}

void generate_generator_routine(Compilation& c, const Shape& shape, bool as_value) {
  if (!needs_generation(c, shape)) return;
  if (shape.generator->stage == Stage::wanted) {
    // A routine put with is_value serves as the value itself. Only one that existed before has to
    // be loaded.
    const RoutineFlags flags = as_value ? RoutineFlag::is_value : RoutineFlags();
    GeneratorWriter::provide(c, shape, flags, c.range().declaration_count);
  } else if (as_value) {
    load_generator(c, shape);
  }
}

void load_generator(Compilation& c, const Shape& shape) {
  c.out.load(shape.generator->declaration_number);
  // At Stage::variable the number is that of a variable, and one dereference gives the routine. At
  // Stage::routine it is that of the routine itself.
  if (shape.generator->stage == Stage::variable)
    c.out.apply(TreeOp::deref, c.modes.generator_proc_mode(shape.mode));
}

void call_generator(Compilation& c, Mode mode, Storage storage) {
  const bool is_local = storage == Storage::local;
  c.out.put(LoadBool{is_local});
  c.out.apply(TreeOp::pack_arguments, c.modes.generator_proc_mode(mode), 1);
  c.out.call(mode, is_local ? CallKind::local_generator : CallKind::heap_generator);
}

void generate_mode_declaration(Compilation& c, const std::vector<Shape*>& indications) {
  std::vector<Shape> owners;
  for (Shape* shape : indications) {
    // The change is made through the pointer, so the indication itself loses a generator it does
    // not need.
    if (!needs_generation(c, *shape)) shape->generator = nullptr;
    // Two indications that share a record get one variable: the second finds the stage already
    // changed.
    if (!shape->generator || shape->generator->stage != Stage::wanted) continue;
    const DeclaredIdentifier variable =
        c.new_anonymous(c.modes.generator_proc_mode(shape->mode).ref());
    declare_generator_variable(c, variable);
    shape->generator->stage = Stage::variable;
    shape->generator->declaration_number = variable.declaration_number;
    owners.push_back(*shape);
  }
  // This loop starts only when every owner has its variable. A routine can then load the generator
  // of a later mode, whose variable will have been assigned by the time it is called.
  for (const Shape& shape : owners) {
    c.out.load(shape.generator->declaration_number);
    c.out.warn(Warning::assign);
    // The number returned is not kept, since calls go through the variable. The variable is loaded
    // before the routine because the assignment takes its destination first.
    GeneratorWriter(c, shape, RoutineFlag::is_value, c.range().declaration_count).write();
    put_assign(c, c.modes.generator_proc_mode(shape.mode), AssignKind::whole);
    end_statement(c);
  }
}

}  // namespace vantel::frontend
