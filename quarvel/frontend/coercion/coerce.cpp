/*
 * Finds the steps that lead from the mode of a value to a target mode, working backwards from the
 * target. A rule for the kind of the target asks `reaches` for a weaker coercion to the mode where
 * its own step starts; that recursion ends in an identity or in unwrapping. With a value present,
 * the steps are put as the calls return, so they come out in the order of execution. A search that
 * fails has put nothing, which lets the rules be tried one after another on the same value.
 */
#include "quarvel/frontend/coercion/coerce.h"

#include <algorithm>
#include <optional>

#include "quarvel/driver/records/match.h"
#include "quarvel/frontend/coercion/straight_routines.h"

namespace vantel::frontend {
namespace {

// The report does not stop the coercion: the mode still moves on to the result and the call is
// put, so the search can finish as usual.
void deprocedure(Compilation& c, UnitValue& value) {
  if (c.at_decs_level) c.reporter.report_at(value.end, Message::decs_no_calls);
  value.mode = c.modes.unwrap_once(value.mode);
  c.out.call(value.mode);
  c.note_call(value.mode);
}

// The operation that ends a coercion. There is none when unwrapping was all that it took.
struct LastStep {
  std::optional<TreeOp> op;
  int param = 0;
};

// Nothing when there is no coercion, in which case nothing has been put either.
using Found = std::optional<LastStep>;

// The caller has evaluated `possible` by now, so a `reaches` within it has already put the earlier
// steps.
Found step_if(bool possible, TreeOp op, int param = 0) {
  return possible ? Found(LastStep{op, param}) : std::nullopt;
}

// The search for a coercion from one mode. It works backwards from the target: a rule names the
// mode from which its step starts, and asks for a weaker coercion to that.
class Coercion {
 public:
  // Without a value nothing is put.
  Coercion(Compilation& c, Mode from, UnitValue* value, bool may_unwrap)
      : c_(c), modes_(c.modes), from_(from), value_(value), may_unwrap_(may_unwrap) {}

  // Success with a value has put every step and changed the value's mode, and this cannot be
  // undone. A rule must therefore make this call its last condition, after all the checks that may
  // still fail.
  bool reaches(Mode to, Strength strength) {
    const Found last = find(to, strength);
    if (last && value_) arrive(to, *last);
    return last.has_value();
  }

 private:
  // The target of a rule. Rows and structures are reached as names too, from names.
  struct Target {
    Mode mode;
    bool is_name;
    Strength strength;

    // Gives back the REF that was taken off the target: for REF VECTOR INT, `mode` is VECTOR INT
    // and `like(INT)` is REF INT. One REF is enough, since `find` turns away deeper targets.
    Mode like(Mode other) const { return is_name ? other.ref() : other; }
  };

  Found find(Mode to, Strength strength) {
    // A source of `fault_mode` reaches any target without a step, so `coerce` adds no message for
    // it.
    if (from_ == to || from_ == fault_mode) return LastStep{};
    // Comes before unwrapping, which would otherwise reach VOID by calling a PROC VOID that is
    // flagged `uncalled_when_voided`.
    if (strength == Strength::strong)
      if (const Found special = from_special_or_to_void(to)) return special;
    if (strength >= Strength::unwrapping && unwrap_to_mode(to)) return LastStep{};
    // A target with two or more REFs can be reached by unwrapping alone.
    if (strength <= Strength::unwrapping || to.ref_depth() > 1) return std::nullopt;

    const Target target{to.without_refs(), to.is_ref(), strength};
    const Found found =
        match(modes_[to], [&](const auto& kind) { return this->into(kind, target); });
    return found ? found : between_untyped(target);
  }

  void arrive(Mode to, LastStep last) {
    if (last.op) c_.out.apply(*last.op, to, last.param);
    value_->mode = to;
    if (!modes_.mode_class(to).has_rows()) return;
    // The rows may be those of the range's own declarations, which must then outlive it.
    if (value_->flags.has(ClauseFlag::declares_variable))
      c_.range().separator_flags |= ClauseFlag::rows_of_variables;
    else if (value_->flags.has(ClauseFlag::declares))
      c_.range().separator_flags |= ClauseFlag::rows_of_declarations;
    // `finalise` reads this flag and clears it. Targets reached on the way pass here too, so it
    // stays set even if a later step leaves a mode without rows.
    value_->flags |= ClauseFlag::holds_rows;
  }

  // Starts again from `from_`, whatever has been put for the value in the meantime.
  Coercion test() const { return {c_, from_, nullptr, may_unwrap_}; }

  Found from_special_or_to_void(Mode to) {
    if (from_ == jump_mode)
      return LastStep{modes_.as<ProcMode>(to) ? TreeOp::jump_to_procedure : TreeOp::jump_to_mode};
    // Stands before the tests for SKIP and NIL, so that both are voided; NIL would otherwise fail,
    // VOID being no name.
    if (to == void_mode && from_ != collateral_mode) return voiding();
    if (from_ == skip_mode) return LastStep{TreeOp::skip_to_mode};
    if (from_ == nil_mode) return step_if(to.is_ref(), TreeOp::nil_to_mode);
    if (from_ != vacuum_mode) return std::nullopt;
    const auto* row = modes_.as<RowMode>(to);
    return step_if(row || modes_.as<VectorMode>(to), TreeOp::vacuum, row ? row->dimensions : 0);
  }

  // A procedure without parameters is called first, even through a name. Any other name is left.
  LastStep voiding() {
    // A query without a value needs no call, as voiding succeeds either way.
    const bool calls = value_ && !value_->flags.has(ClauseFlag::uncalled_when_voided) &&
                       modes_.as<ProcMode>(from_.without_refs());
    if (!calls) return {TreeOp::voiding};
    const Mode result = modes_.base_mode(from_);
    reaches(result, Strength::unwrapping);
    // For REF PROC VOID the steps are a dereference and a call; the call leaves VOID, so no
    // voiding follows.
    return result == void_mode ? LastStep{} : LastStep{TreeOp::voiding};
  }

  // Counts the steps on the modes alone before carrying any out, so that failure puts nothing. REF
  // PROC INT to INT counts two: the value is then dereferenced, which leaves PROC INT, and called.
  // The value must still have the mode `from_` at this point.
  bool unwrap_to_mode(Mode to) {
    if (!may_unwrap_) return from_ == to;
    int steps = 0;
    for (Mode mode = from_; mode != to; ++steps)
      if (!(mode = modes_.unwrap_once(mode))) return false;
    for (; value_ && steps > 0; --steps) {
      if (value_->mode.is_ref())
        dereference(c_, *value_);
      else
        deprocedure(c_, *value_);
    }
    return true;
  }

  // What the source is a value of, or for a name as target, a name of; otherwise no mode.
  Mode object_for(const Target& target) {
    if (!target.is_name) return modes_.strip_procs(from_);
    const Mode base = modes_.base_mode(from_);
    return base.is_ref() ? base.referent() : no_mode;
  }

  // `object_for` only computes a mode; this does the unwrapping, once the rule is known to apply.
  bool reaches_object(Mode object, const Target& target) {
    return reaches(target.like(object), Strength::unwrapping);
  }

  Found into(const VectorMode& vector, const Target& target) {
    if (vector.flex) return std::nullopt;
    const Mode object = object_for(target);
    if (nested_element(modes_, object, 1) == vector.element && reaches_object(object, target))
      return LastStep{TreeOp::istruct_to_vector};
    if (target.strength >= Strength::rowing &&
        reaches(target.like(vector.element), Strength::rowing))
      return LastStep{TreeOp::scalar_to_vector};
    const bool widens = target.strength >= Strength::widening && !target.is_name &&
                        vector.element == bool_mode && family_of(object) == Family::bits;
    return step_if(widens && reaches_object(object, target), TreeOp::bits_to_row_bool);
  }

  Found into(const RowMode& row, const Target& target) {
    if (row.flex || target.strength < Strength::to_row) return std::nullopt;
    const Mode object = object_for(target);
    // The ISTRUCTs must be nested as deep as the row has dimensions: ISTRUCT 2 ISTRUCT 3 INT fits
    // a row of INT with two dimensions, and the step carries 2.
    if (nested_element(modes_, object, row.dimensions) == modes_.innermost_element(target.mode) &&
        reaches_object(object, target))
      return LastStep{TreeOp::istruct_to_row, row.dimensions};

    const auto* vector = modes_.as<VectorMode>(object);
    const bool is_linear = row.dimensions == 1;
    if (is_linear && vector && vector->element == row.element && reaches_object(object, target))
      return LastStep{TreeOp::vector_to_row};

    // Modes are compared exactly and a flexible target has no rule of its own, so the flexible
    // form of the element is asked for separately.
    if (target.strength >= Strength::rowing &&
        (reaches(target.like(row.element), Strength::rowing) ||
         reaches(target.like(modes_.flex_mode(row.element)), Strength::rowing)))
      return LastStep{is_linear ? TreeOp::scalar_to_row : TreeOp::add_dimension};

    // BITS comes here through VECTOR BOOL: `bits_to_row_bool` is put first and `vector_to_row`
    // follows.
    const bool widens = target.strength >= Strength::widening && row.element == bool_mode;
    return step_if(
        widens && reaches(target.like(modes_.find_vector_mode(bool_mode)), Strength::widening),
        TreeOp::vector_to_row);
  }

  Found into(const IstructMode& istruct, const Target& target) {
    // The element is asked for at `widening`, below `rowing`, so this rule cannot nest: INT
    // reaches ISTRUCT 1 INT, but not ISTRUCT 1 ISTRUCT 1 INT.
    const bool rows = istruct.count == 1 && target.strength >= Strength::rowing;
    return step_if(rows && reaches(target.like(istruct.element), Strength::widening),
                   TreeOp::scalar_to_istruct);
  }

  Found into(const StandardMode&, const Target& target) {
    return step_if(widens(target, Family::real, Family::integer), TreeOp::int_to_real);
  }

  Found into(const StructMode&, const Target& target) {
    return step_if(widens(target, Family::complex, Family::real), TreeOp::real_to_compl);
  }

  // Widening keeps the length and can chain. For INT to COMPL the rule asks for REAL, whose own
  // rule asks for INT; that is the source, so `int_to_real` is put and then `real_to_compl`.
  bool widens(const Target& target, Family wide, Family narrow) {
    return target.strength >= Strength::widening && !target.is_name &&
           family_of(target.mode) == wide &&
           reaches(mode_of(narrow, length_of(target.mode)), Strength::widening);
  }

  // A name is straightened if it can be, and otherwise its value.
  Found into(const StraightMode&, const Target& target) {
    // `firm` ranks above `straightening` in the enumeration, so the comparison alone would let it
    // through.
    if (target.is_name || target.strength < Strength::straightening ||
        target.strength == Strength::firm)
      return std::nullopt;
    Mode source = modes_.base_mode(from_);
    // Unwrapping is only tested here, since a later round may settle on a mode further in. When
    // unwrapping is not allowed, `from_` itself is the one source that passes.
    while (!test().unwrap_to_mode(source) || !can_straighten(c_, source, target.mode)) {
      if (!source.is_ref()) return std::nullopt;
      source = modes_.unwrap_once(source);
    }
    if (!value_) return LastStep{TreeOp::straighten};

    unwrap_to_mode(source);
    const Mode held = modes_.flex_mode(modes_.strip_procs(from_));
    // The routine is made for `held.ref()`, so a source of any other mode goes through this step
    // first.
    if (source != held.ref()) c_.out.apply(TreeOp::hold_for_straightening, held.ref());
    c_.out.load(straight_routine(c_, source, target.mode, held.ref()));
    return LastStep{TreeOp::straighten, modes_.count_components(held)};
  }

  // The weakest coercion that reaches a member decides.
  Found into(const UnionMode& united, const Target& target) {
    if (target.is_name || target.strength < Strength::firm) return std::nullopt;
    const Mode object = object_for(target);
    // REF UNION (INT, BOOL) to a union of INT, BOOL and that REF mode is dereferenced and united
    // member by member; as the REF mode is itself a member, the ambiguity is reported too.
    if (is_part_of(object, target.mode) && reaches_object(object, target)) {
      const auto fits = [&](Mode member) { return test().reaches(member, Strength::unwrapping); };
      if (std::ranges::any_of(united.members, fits)) report_ambiguity(target.mode);
      return LastStep{TreeOp::unite_union};
    }
    // Stops short of widening and rowing, so INT does not unite to UNION (REAL, BOOL).
    for (Strength strength :
         {Strength::unwrapping, Strength::to_vector, Strength::to_row, Strength::straightening}) {
      if (strength == Strength::straightening && target.strength == Strength::firm) break;
      if (const int member = unite_mode(united, target.mode, strength))
        return LastStep{TreeOp::unite, member};
    }
    return std::nullopt;
  }

  // A member of `fault_mode` counts as present, so it does not keep the unions apart.
  bool is_part_of(Mode part, Mode united) const {
    const auto* inner = modes_.as<UnionMode>(part);
    return inner && std::ranges::all_of(inner->members, [&](Mode member) {
             return member == fault_mode || member_number(modes_, member, united) != 0;
           });
  }

  // The position of the first member that is reached, or 0.
  int unite_mode(const UnionMode& united, Mode mode, Strength strength) {
    int chosen = 0;
    int position = 0;
    for (Mode member : united.members) {
      ++position;
      // Once a member is chosen the value has been coerced to it, so the others are only tested.
      // With members in the order INT, REF INT, a REF INT is dereferenced for member 1; the test
      // then starts from REF INT again, finds member 2 and reports the ambiguity.
      if (chosen == 0) {
        if (reaches(member, strength)) chosen = position;
      } else if (value_ && test().reaches(member, strength)) {
        report_ambiguity(mode);
      }
    }
    return chosen;
  }

  void report_ambiguity(Mode united) {
    if (value_) c_.reporter.report_at(value_->end, Message::ambiguous_uniting, from_, united);
  }

  // Overload resolution prefers the rules above, so this takes just the kinds of mode that have
  // none.
  template <class Other>
  Found into(const Other&, const Target&) {
    return std::nullopt;
  }

  // XTYPE takes, and YTYPE gives, any value that is plain or a row of plain elements.
  Found between_untyped(const Target& target) {
    if (!object_for(target)) return std::nullopt;
    const Mode source = modes_.strip_procs(from_);
    const bool to_xtype = target.mode == xtype_mode;
    // XTYPE is open to any strength above unwrapping, whereas YTYPE needs the strong one.
    if (!to_xtype && (source != ytype_mode || target.strength != Strength::strong))
      return std::nullopt;

    Mode typed = to_xtype ? source : target.mode;
    if (modes_.as<RowMode>(typed) || modes_.as<VectorMode>(typed))
      typed = modes_.innermost_element(typed);
    if (!modes_.mode_class(typed).is_plain()) return std::nullopt;
    reaches(modes_.base_mode(from_), Strength::unwrapping);
    return LastStep{to_xtype ? TreeOp::mode_to_xtype : TreeOp::ytype_to_mode};
  }

  Compilation& c_;
  ModeBuilder& modes_;
  // Never changes during a search, while the mode in `value_` moves on with the steps.
  Mode from_;
  UnitValue* value_;
  bool may_unwrap_;
};

}  // namespace

bool can_coerce(Compilation& c, Mode from, Mode to, Strength strength) {
  return Coercion(c, from, nullptr, true).reaches(to, strength);
}

// On failure the value keeps its mode and no step has been put.
void coerce(Compilation& c, UnitValue& value, Mode to) {
  const Mode from = value.mode;
  if (!Coercion(c, from, &value, true).reaches(to, Strength::strong))
    c.reporter.report_at(value.end, Message::cannot_coerce, from, to);
}

void dereference(Compilation& c, UnitValue& value) {
  value.mode = c.modes.unwrap_once(value.mode);
  c.out.apply(TreeOp::deref, value.mode);
}

int member_number(const ModeBuilder& modes, Mode member, Mode united) {
  const auto* entry = modes.as<UnionMode>(united);
  // A mode that is no union gives 0 too.
  if (!entry) return 0;
  const auto found = std::ranges::find(entry->members, member);
  return found == entry->members.end() ? 0 : static_cast<int>(found - entry->members.begin()) + 1;
}

// For ISTRUCT 3 ISTRUCT 2 INT, depth 0 gives the mode itself, 1 gives ISTRUCT 2 INT, 2 gives INT
// and 3 no mode.
Mode nested_element(const ModeBuilder& modes, Mode mode, int depth) {
  for (; depth > 0; --depth) {
    const auto* istruct = modes.as<IstructMode>(mode);
    if (!istruct) return no_mode;
    mode = istruct->element;
  }
  return mode;
}

bool can_coerce_component(Compilation& c, Mode from, Mode to, Strength strength) {
  return Coercion(c, from, nullptr, false).reaches(to, strength);
}

// Failure is not reported here, so the caller has to settle beforehand that the coercion exists.
void coerce_component(Compilation& c, UnitValue& value, Mode to) {
  Coercion(c, value.mode, &value, false).reaches(to, Strength::uniting);
}

}  // namespace vantel::frontend
