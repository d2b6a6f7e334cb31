#include "quarvel/codegen/tracking/proven_loops.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "quarvel/codegen/emitter.h"
#include "quarvel/codegen/tracking/dispatch_copies.h"
#include "quarvel/codegen/tracking/kept_variables.h"
#include "quarvel/codegen/values/properties.h"
#include "quarvel/codegen/values/row_macros.h"

namespace vantel::codegen {
namespace {

// Where the code of a loop that has joined the nest of the one around it belongs, in that one's
// code. No C text has these characters, nor does a proof mark begin with the first.
constexpr char joined_start = '\x03';
constexpr char joined_end = '\x02';

std::string joined_place(int loop) {
  return concat(joined_start, std::to_string(loop), joined_end);
}

bool at_this_level(const CEmitter& e, const HeldLoop& loop) {
  return loop.level == e.levels.current();
}

HeldLoop* current_loop(CEmitter& e) {
  if (e.held_loops.empty() || !at_this_level(e, e.held_loops.back())) return nullptr;
  return &e.held_loops.back();
}

// The code that follows reaches memory as a nest whose rows lie apart may not.
void note_other_memory(CEmitter& e) {
  for (HeldLoop& loop : e.held_loops)
    if (at_this_level(e, loop)) loop.keeps_to_rows = false;
}

// Whether the operation reaches memory only through a subscript, whose element it then marks as
// read or assigned to, or by reading a variable of its own. The loop decides on a subscript itself
// when it notes it.
bool keeps_to_rows(const CEmitter& e, Mode mode, OperatorTree& tree) {
  switch (tree.op) {
    case TreeOp::simple_index:
    case TreeOp::voiding:
    case TreeOp::int_to_real: return true;
    case TreeOp::deref: {
      Value& name = tree.operands.front();
      if (name.is_tree(TreeOp::simple_index)) {
        name.flags |= ValueFlag::read_element;
        return true;
      }
      // A row whose bounds cannot change is known by its descriptor, which the name already is.
      const auto* id = name.as<IdentifierValue>();
      return id && is_identifier_number(id->declaration_number) &&
             (e.symbols.id_info(id->declaration_number).variable ||
              e.modes.is_ref_fixed_row(name.mode));
    }
    case TreeOp::assign: {
      Value& destination = tree.operands.front();
      if (!destination.is_tree(TreeOp::simple_index)) return false;
      destination.flags |= ValueFlag::stored_element;
      return true;
    }
    case TreeOp::monadic:
    case TreeOp::dyadic: return is_self_contained_formula(e, tree, mode, tree.operands);
    default: return false;  // Nothing is proved of any other operation.
  }
}

// An identifier that holds the same value for as long as it is in scope. The macro of an INT
// identity stands for a denotation or for another such identifier.
bool is_fixed_identifier(DeclarationNumber declaration_number, const IdentifierInfo& id) {
  return is_identifier_number(declaration_number) && (!id.macro || id.mode == int_mode) &&
         !id.c_function && id.alien_text.empty();
}

// An INT variable of the routine being written, which no other module reaches, and whose loads
// are followed.
bool may_step(const CEmitter& e, const IdentifierInfo& id) {
  return id.variable && !id.kept && !id.imported && !id.macro && id.alien_text.empty() &&
         id.mode.is_ref() && id.mode.referent() == int_mode && id.level == e.levels.current();
}

// A row whose descriptor lies in a C variable that nothing writes after its declaration: a FLEX
// row, or a name that could be made to refer to another row, is never one.
std::optional<std::size_t> fixed_row_serial(CEmitter& e, const Value& row) {
  const auto* id = row.as<IdentifierValue>();
  if (!id) return {};
  const IdentifierInfo& info = e.symbols.id_info(id->declaration_number);
  const auto fixed = [&](Mode mode) { return mode.ref_depth() <= 1 && e.modes.is_fixed_row(mode); };
  if (!fixed(row.mode) || !fixed(info.mode) || !is_fixed_identifier(id->declaration_number, info))
    return {};
  return info.serial;
}

// The number that an INT constant or denotation stands for.
std::optional<long long> constant_of(const Value& value) {
  if (const auto* constant = value.as<Constant>()) return constant->value;
  const auto* denotation = value.as<Fragment>();
  if (!denotation || !value.flags.has(ValueFlag::literal)) return {};
  return c_integer(denotation->text);
}

// The number that a bound of a generator stands for, if it is a constant: a denotation, or one
// with a minus sign, as a lower bound below 1 is written.
std::optional<long long> constant_bound(const Value& bound) {
  if (const std::optional<long long> number = constant_of(bound)) return number;
  const auto* tree = bound.as<OperatorTree>();
  if (bound.mode != int_mode || !tree || tree->op != TreeOp::monadic ||
      tree->operands.size() != 1 || tree->operator_number().is_biop() ||
      tree->operator_number().monadic() != MonadicOp::minus)
    return {};
  const std::optional<long long> number = constant_of(tree->operands.front());
  if (!number) return {};
  return -*number;
}

std::optional<SubscriptForm> negated(std::optional<SubscriptForm> form) {
  if (!form) return {};
  if (form->loop != 0) form->sign = -form->sign;
  if (!form->base.empty()) form->base_sign = -form->base_sign;
  form->offset = -form->offset;
  return form;
}

// The variable that the tree reads, if it does no more than that.
const IdentifierValue* dereferenced_load(const OperatorTree& tree) {
  if (tree.op != TreeOp::deref || tree.operands.size() != 1) return nullptr;
  return tree.operands.front().as<IdentifierValue>();
}

// The standard + or - of two INTs, which hold no more than one counter and one fixed value between
// them.
std::optional<SubscriptForm> sum_form(CEmitter& e, const OperatorTree& tree, bool minus) {
  std::optional<SubscriptForm> left = form_of(e, tree.operands[0]);
  std::optional<SubscriptForm> right = form_of(e, tree.operands[1]);
  if (minus) right = negated(std::move(right));
  if (!left || !right || (left->loop != 0 && right->loop != 0) ||
      (!left->base.empty() && !right->base.empty()))
    return {};
  if (right->loop != 0) {
    left->loop = right->loop;
    left->counter = std::move(right->counter);
    left->sign = right->sign;
  }
  if (!right->base.empty()) {
    left->base = std::move(right->base);
    left->base_sign = right->base_sign;
    left->serial = right->serial;
  }
  left->offset += right->offset;
  return left;
}

// The bound of a row whose descriptor cannot change, in the dimension that a constant names.
std::optional<SubscriptForm> bound_form(CEmitter& e, const std::optional<SubscriptForm>& number,
                                        const Value& row, std::string_view bound) {
  // A name of a row is dereferenced first.
  const auto* tree = row.as<OperatorTree>();
  const Value& named = tree && tree->op == TreeOp::deref && tree->operands.size() == 1
                           ? tree->operands.front()
                           : row;
  const std::optional<std::size_t> serial = fixed_row_serial(e, named);
  if (!number || !number->is_constant() || !serial || number->offset < 1 ||
      number->offset > e.modes.dimensions(named.mode))
    return {};
  if (!e.modes.is_any_vector(named.mode))
    return SubscriptForm{.base = concat(e.descriptor_fields(named), ".dim[",
                                        std::to_string(number->offset - 1), "].", bound),
                         .serial = *serial};
  if (bound == "lwb") return SubscriptForm{.offset = 1};
  return SubscriptForm{.base = e.descriptor_fields(named) + ".upb", .serial = *serial};
}

// The standard +, - or bound of INTs and rows that give forms.
std::optional<SubscriptForm> formula_form(CEmitter& e, const OperatorTree& tree) {
  if (!tree.is_formula()) return {};
  const OperatorNumber op = tree.operator_number();
  if (op.is_biop()) return {};
  const SubscriptForm first_dimension{.offset = 1};
  if (tree.op == TreeOp::monadic && tree.operands.size() == 1) {
    switch (op.monadic()) {
      case MonadicOp::plus: return form_of(e, tree.operands[0]);
      case MonadicOp::minus: return negated(form_of(e, tree.operands[0]));
      case MonadicOp::upb: return bound_form(e, first_dimension, tree.operands[0], "upb");
      case MonadicOp::lwb: return bound_form(e, first_dimension, tree.operands[0], "lwb");
      default: return {};  // Only these give forms.
    }
  }
  if (tree.op != TreeOp::dyadic || tree.operands.size() != 2) return {};
  switch (op.dyadic()) {
    case DyadicOp::plus: return sum_form(e, tree, false);
    case DyadicOp::minus: return sum_form(e, tree, true);
    case DyadicOp::upb: return bound_form(e, form_of(e, tree.operands[0]), tree.operands[1], "upb");
    case DyadicOp::lwb: return bound_form(e, form_of(e, tree.operands[0]), tree.operands[1], "lwb");
    default: return {};  // Only these give forms.
  }
}

// The variable, if it is one that the WHILE loop may step: one declared in its body is declared
// anew on each turn.
SteppedVariable* stepped_variable(CEmitter& e, HeldLoop& loop,
                                  DeclarationNumber declaration_number) {
  if (!loop.stepping || !is_identifier_number(declaration_number)) return nullptr;
  const IdentifierInfo& info = e.symbols.id_info(declaration_number);
  if (!may_step(e, info) || info.serial >= loop.first_declaration) return nullptr;
  std::vector<SteppedVariable>& variables = loop.stepping->variables;
  const auto found = std::ranges::find(variables, info.serial, &SteppedVariable::serial);
  if (found != variables.end()) return &*found;
  return &variables.emplace_back(SteppedVariable{.serial = info.serial, .text = info.c_name});
}

std::optional<SubscriptForm> identifier_form(CEmitter& e, const Value& value,
                                             DeclarationNumber declaration_number) {
  for (const HeldLoop& loop : e.held_loops)
    if (loop.counter == declaration_number && at_this_level(e, loop))
      return SubscriptForm{.loop = loop.number, .counter = e.cfragment(value)};
  // A variable is a counter only of the WHILE loop whose code is being written, for a loop within
  // it could step it.
  if (HeldLoop* loop = current_loop(e); loop && !loop->given_up)
    if (const SteppedVariable* variable = stepped_variable(e, *loop, declaration_number))
      return SubscriptForm{.loop = loop->number, .counter = variable->text};
  const IdentifierInfo& info = e.symbols.id_info(declaration_number);
  if (info.mode != int_mode || !is_fixed_identifier(declaration_number, info)) return {};
  return SubscriptForm{.base = e.cfragment(value), .serial = info.serial};
}

// Whether the form's fixed value, if it has one, is the same on every turn of the loop: it was
// declared before it.
bool has_base_fixed_before(const SubscriptForm& form, const HeldLoop& loop) {
  return form.base.empty() || form.serial < loop.first_declaration;
}

// Whether the value is the same on every turn of the loop: its counter, if any, is that of a loop
// around it, and its fixed value was declared before it.
bool is_fixed_before(const SubscriptForm& form, const HeldLoop& loop) {
  return form.loop < loop.number && has_base_fixed_before(form, loop);
}

// Whether a nest whose outermost loop is `root` can test the subscripts before it: each is a
// counter of the nest or of a loop around it, plus a value fixed before it, and so is the row.
bool can_test_before(const ProvedAccess& access, const HeldLoop& root) {
  return access.row_serial < root.first_declaration &&
         std::ranges::all_of(access.subscripts, [&](const SubscriptForm& form) {
           return has_base_fixed_before(form, root);
         });
}

// Whether the loop, and every loop in its nest, has parts fixed before `root` and subscripts that
// can be tested before it.
bool can_join(const HeldLoop& loop, const HeldLoop& root) {
  const auto fixed = [&](const SubscriptForm& form) { return is_fixed_before(form, root); };
  return loop.forms && fixed(loop.forms->from) && fixed(loop.forms->by) && fixed(loop.forms->to) &&
         std::ranges::all_of(
             loop.accesses,
             [&](const ProvedAccess& access) { return can_test_before(access, root); }) &&
         std::ranges::all_of(loop.joined,
                             [&](const HeldLoop& inner) { return can_join(inner, root); });
}

// The sum of the terms, each of which begins with a minus where it is negative.
std::string sum_text(const std::vector<std::string>& terms) {
  std::string sum = terms.front();
  for (std::size_t k = 1; k < terms.size(); ++k)
    sum += terms[k].starts_with('-') ? terms[k] : concat('+', terms[k]);
  return sum;
}

// The form's value where its counter, if it has one, is `counter`, worked out where no sum can
// overflow.
std::string value_text(const SubscriptForm& form, const std::string& counter) {
  std::vector<std::string> terms;
  if (form.loop != 0) terms.push_back(concat(form.sign < 0 ? "-" : "", "(A68_LINT)", counter));
  if (!form.base.empty())
    terms.push_back(concat(form.base_sign < 0 ? "-" : "", "(A68_LINT)", form.base));
  if (terms.empty() || form.offset != 0) terms.push_back(std::to_string(form.offset));
  return sum_text(terms);
}

// The form as a value, before the nest whose counters it holds none of.
std::string form_text(const SubscriptForm& form) {
  if (form.is_constant()) return std::to_string(form.offset);
  if (form.loop == 0 && form.base_sign > 0 && form.offset == 0) return form.base;
  if (form.base.empty() && form.sign > 0 && form.offset == 0) return form.counter;
  return bracket(value_text(form, form.counter));
}

// The range of a loop of the nest, as it is known before the nest's outermost loop.
LoopRange range_before(const HeldLoop& loop, const HeldLoop& root) {
  if (&loop == &root) return loop.range;
  const RangeForms& forms = *loop.forms;
  return {form_text(forms.from), form_text(forms.by), form_text(forms.to),
          forms.by.is_constant() ? std::optional(forms.by.offset) : std::nullopt};
}

std::string no_turns(const LoopRange& range) {
  if (range.step_number == 1) return concat(range.first, " > ", range.limit);
  return call_text("A_no_turns", {range.first, range.step, range.limit});
}

std::string last_value(const LoopRange& range) {
  if (range.step_number == 1) return range.limit;
  return call_text("A_last_turn", {range.first, range.step, range.limit});
}

// The nest whose outermost loop is being written, and what its proof has tested so far.
struct Proof {
  const HeldLoop& root;
  std::vector<std::pair<int, LoopRange>> ranges;  // Of the loops whose turns are being tested.
  std::vector<std::string> tests;                 // Of the loops around the one being tested.
};

const LoopRange& counted_range(const Proof& proof, int loop) {
  const auto found = std::ranges::find(proof.ranges, loop, &std::pair<int, LoopRange>::first);
  ASSERT("PROVEN LOOPS - a counter of the nest", found != proof.ranges.end());
  return found->second;
}

// The tests that the loop's own subscripts need, each once. A test of one value is A_covers; one of
// a span, from its least value up to its greatest, is A_spans, which compares each end with one
// bound only.
std::vector<std::string> subscript_tests(const Proof& proof, const HeldLoop& loop) {
  std::vector<std::string> tests;
  const auto test_text = [&](const ProvedAccess& access, int dimension,
                             const std::vector<std::string>& values) {
    const std::string_view test = values.size() == 1 ? "covers" : "spans";
    std::vector<std::string> arguments{
        access.vector ? access.descriptor + ".upb"
                      : concat(access.descriptor, ".dim[", std::to_string(dimension), ']')};
    arguments.insert(arguments.end(), values.begin(), values.end());
    return call_text(concat(access.vector ? "A_vector_" : "A_", test), arguments);
  };
  const auto add = [&](std::string text) {
    if (std::ranges::find(proof.tests, text) == proof.tests.end() &&
        std::ranges::find(tests, text) == tests.end())
      tests.push_back(std::move(text));
  };
  const auto test = [&](const ProvedAccess& access, int dimension,
                        const std::vector<std::string>& values) {
    add(test_text(access, dimension, values));
  };
  for (const ProvedAccess& access : loop.accesses) {
    for (int k = 0; k < std::ssize(access.subscripts); ++k) {
      const SubscriptForm& form = access.subscripts[k];
      if (form.loop < proof.root.number) {
        test(access, k, {value_text(form, form.counter)});
        continue;
      }
      // Where the counter goes from its first value to its last, the form goes from one of these
      // to the other. The test is made where the loop has turns, and so with a step of known sign
      // the first and last lie in a known order.
      const LoopRange& range = counted_range(proof, form.loop);
      std::string first = value_text(form, range.first);
      std::string last = value_text(form, last_value(range));
      const long long step = range.step_number.value_or(0);
      if (step == 0) {
        // The last lies between the first and the limit, so that where the limit lies within the
        // bounds too, as it mostly does, the last need not be worked out, by a division.
        test(access, k, {std::move(first)});
        add(concat("( ", test_text(access, k, {value_text(form, range.limit)}), " || ",
                   test_text(access, k, {std::move(last)}), " )"));
      } else if ((step > 0) == (form.sign > 0)) {
        test(access, k, {std::move(first), std::move(last)});
      } else {
        test(access, k, {std::move(last), std::move(first)});
      }
    }
  }
  return tests;
}

// What holds if the loop's subscripts lie within their bounds on every turn, or it has none.
std::string turns_test(Proof& proof, const HeldLoop& loop) {
  const LoopRange range = range_before(loop, proof.root);
  proof.ranges.emplace_back(loop.number, range);
  std::vector<std::string> tests = subscript_tests(proof, loop);
  const std::size_t outer_tests = proof.tests.size();
  proof.tests.insert(proof.tests.end(), tests.begin(), tests.end());
  std::vector<std::string> inner_tests;
  for (const HeldLoop& inner : loop.joined)
    if (std::string test = turns_test(proof, inner); !test.empty())
      inner_tests.push_back(std::move(test));
  proof.tests.resize(outer_tests);
  proof.ranges.pop_back();
  for (std::string& test : inner_tests)
    tests.push_back(tests.empty() && inner_tests.size() == 1 ? test : concat("( ", test, " )"));
  if (tests.empty()) return "";
  return concat(no_turns(range), " || ( ", join(tests, " && "), " )");
}

void collect_nest(const HeldLoop& loop, std::vector<int>& numbers, std::vector<std::string>& rows) {
  numbers.push_back(loop.number);
  for (const ProvedAccess& access : loop.accesses)
    if (std::ranges::find(rows, access.descriptor) == rows.end()) rows.push_back(access.descriptor);
  for (const HeldLoop& inner : loop.joined) collect_nest(inner, numbers, rows);
}

// How a copy of a nest is written: what ends each turn that may collect, if anything, and whether
// its innermost loops are told that no turn depends on another.
struct CopyForm {
  std::string keep;
  bool apart = false;
};

// The loop's code, with that of each loop that has joined its nest written in its place by
// `write_joined`, in the form of the copy. The loops that joined lie within the turn; a loop that
// has been given up has no end of its turn.
template <class WriteJoined>
std::string nest_code(const HeldLoop& loop, const CopyForm& form, const WriteJoined& write_joined) {
  const std::size_t end_of_turn = form.keep.empty() ? loop.code.size() : loop.end_of_turn;
  const std::string_view turn = std::string_view(loop.code).substr(0, end_of_turn);
  std::string text;
  std::size_t at = 0;
  if (form.apart && loop.joined.empty()) {
    at = loop.statement_start;
    text = concat(turn.substr(0, at), "A_APART_LOOP\n");
  }
  for (const HeldLoop& inner : loop.joined) {
    const std::string place = joined_place(inner.number);
    const std::size_t found = turn.find(place, at);
    ASSERT("PROVEN LOOPS - a joined loop has its place", found != std::string_view::npos);
    text += turn.substr(at, found - at);
    text += write_joined(inner);
    at = found + place.size();
  }
  text += turn.substr(at);
  if (loop.may_collect) text += form.keep;
  return text + loop.code.substr(end_of_turn);
}

// The code of the loop and its nest, each subscript still marked.
std::string marked_code(const HeldLoop& loop, const CopyForm& form = {}) {
  return nest_code(loop, form, [&](const HeldLoop& inner) { return marked_code(inner, form); });
}

// Whether the loop's step is known, and is not 0: its counter then differs on every turn.
bool steps(const HeldLoop& loop, const HeldLoop& root) {
  return range_before(loop, root).step_number.value_or(0) != 0;
}

// Whether the loop and its nest reach memory only through their noted subscripts and variables of
// their own, collect nothing, and store in an innermost loop only through subscripts whose last is
// its counter. Gathers their subscripts.
bool may_run_apart(const HeldLoop& loop, const HeldLoop& root,
                   std::vector<const ProvedAccess*>& accesses) {
  const bool innermost = loop.joined.empty();
  if (!loop.keeps_to_rows || loop.may_collect || (innermost && !steps(loop, root))) return false;
  for (const ProvedAccess& access : loop.accesses) {
    if (access.stored && innermost && access.subscripts.back().loop != loop.number) return false;
    accesses.push_back(&access);
  }
  return std::ranges::all_of(
      loop.joined, [&](const HeldLoop& inner) { return may_run_apart(inner, root, accesses); });
}

std::string last_stride(const ProvedAccess& access) {
  return concat(access.descriptor, ".dim[", std::to_string(access.subscripts.size() - 1),
                "].stride");
}

std::string span_text(const ProvedAccess& access) {
  const int dimensions = static_cast<int>(access.subscripts.size());
  return call_text(access.vector ? "A_VSPAN" : row_macro(dimensions, "SPAN"), {access.descriptor});
}

// What the run-time must find for the nest to run with its rows apart, if it may: every row that it
// writes lies apart from every other row that it reaches, and every row's last stride is 1. A row
// that it writes it must not read, and must write through one subscript, so that each turn of an
// innermost loop writes an element of its own.
std::optional<std::string> apart_test(const HeldLoop& root) {
  std::vector<const ProvedAccess*> accesses;
  if (!may_run_apart(root, root, accesses)) return {};
  std::vector<const ProvedAccess*> rows;    // The first subscript of each row.
  std::vector<const ProvedAccess*> stores;  // The first store into each row that is written.
  const auto of_row = [](const std::vector<const ProvedAccess*>& list, const ProvedAccess& access) {
    return std::ranges::find(list, access.descriptor, &ProvedAccess::descriptor);
  };
  for (const ProvedAccess* access : accesses) {
    if (of_row(rows, *access) == rows.end()) rows.push_back(access);
    if (access->stored && of_row(stores, *access) == stores.end()) stores.push_back(access);
  }
  if (stores.empty()) return {};
  for (const ProvedAccess* access : accesses) {
    const auto store = of_row(stores, *access);
    if (store != stores.end() && (!access->stored || access->subscripts != (*store)->subscripts))
      return {};
  }

  // The strides come first, so that the spans are worked out for strides of 1, with no multiply.
  std::vector<std::string> tests;
  for (const ProvedAccess* row : rows)
    if (!row->side_by_side) tests.push_back(concat(last_stride(*row), " == 1"));
  for (auto first = rows.begin(); first != rows.end(); ++first)
    for (auto second = first + 1; second != rows.end(); ++second)
      if (of_row(stores, **first) != stores.end() || of_row(stores, **second) != stores.end())
        tests.push_back(call_text("A_apart", {span_text(**first), span_text(**second)}));
  return join(tests, " && ");
}

// A counted loop whose range is constant: its counter's first and last values, and whether it has
// no turns, as the nest's test works them out.
struct ConstantRange {
  long long first = 0, last = 0;
  bool no_turns = false;
};

std::optional<ConstantRange> constant_range(const HeldLoop& loop) {
  if (!loop.forms) return {};
  const auto& [from, by, to] = *loop.forms;
  if (!from.is_constant() || !by.is_constant() || !to.is_constant()) return {};
  const long long first = from.offset, step = by.offset, limit = to.offset;
  return ConstantRange{.first = first,
                       .last = step == 0 ? first : first + (limit - first) / step * step,
                       .no_turns = (step > 0 && first > limit) || (step < 0 && first < limit)};
}

using ConstantRanges = std::vector<std::pair<int, ConstantRange>>;

// The least and greatest values of the subscript over the nest's turns, if they are constants.
std::optional<std::pair<long long, long long>> constant_ends(const SubscriptForm& form,
                                                             const ConstantRanges& ranges) {
  if (!form.base.empty()) return {};
  if (form.loop == 0) return std::pair{form.offset, form.offset};
  const auto found = std::ranges::find(ranges, form.loop, &std::pair<int, ConstantRange>::first);
  if (found == ranges.end()) return {};
  const long long first = form.sign * found->second.first + form.offset;
  const long long last = form.sign * found->second.last + form.offset;
  return std::pair{std::min(first, last), std::max(first, last)};
}

// The value that the loop's part of the nest's test has as it runs, where the translator can tell:
// the bounds of every row are constants of its generator, the range of every loop is constant,
// and every subscript is a constant or a counter of the nest, negated or not, and a constant.
std::optional<bool> decided_turns(const CEmitter& e, const HeldLoop& loop, ConstantRanges& ranges) {
  const std::optional<ConstantRange> range = constant_range(loop);
  if (!range) return {};
  ranges.emplace_back(loop.number, *range);
  bool holds = true;
  for (const ProvedAccess& access : loop.accesses) {
    const auto found = e.constant_bounds.of_row.find(access.row_serial);
    if (found == e.constant_bounds.of_row.end() || found->second.size() != access.subscripts.size())
      return {};
    for (std::size_t k = 0; k < access.subscripts.size(); ++k) {
      const auto ends = constant_ends(access.subscripts[k], ranges);
      if (!ends) return {};
      const ConstantBounds::Dimension& dimension = found->second[k];
      holds = holds && ends->first >= dimension.lwb && ends->second <= dimension.upb;
    }
  }
  for (const HeldLoop& inner : loop.joined) {
    const std::optional<bool> inner_holds = decided_turns(e, inner, ranges);
    if (!inner_holds) return {};
    holds = holds && *inner_holds;
  }
  ranges.pop_back();
  return range->no_turns || holds;
}

// The nest's test, and its two copies; or, where the translator decides the test, the copy that it
// chooses alone.
std::string proved_nest(const CEmitter& e, const HeldLoop& root) {
  std::vector<int> numbers;
  std::vector<std::string> rows;
  collect_nest(root, numbers, rows);
  Proof proof{.root = root};
  const std::string test = turns_test(proof, root);
  if (test.empty()) return without_proof_marks(marked_code(root));
  ConstantRanges ranges;
  const std::optional<bool> decided = decided_turns(e, root, ranges);
  if (decided == false) return without_proof_marks(marked_code(root));

  // The optimiser may reach the elements from a pointer that lies before them, so each turn
  // shows it that the row's own pointer is still needed, where a collection finds it.
  std::string keep;
  for (const std::string& row : rows) keep += call_text("A_KEEP_ROW", {row}) + ";\n";
  std::string untested =
      with_proved_subscripts(marked_code(root, {.keep = keep}), numbers,
                             root.alone ? ProvedRows::within_bounds : ProvedRows::as_they_are);
  if (const std::optional<std::string> apart = apart_test(root)) {
    std::string side_by_side = with_proved_subscripts(marked_code(root, {.apart = true}), numbers,
                                                      ProvedRows::side_by_side);
    // With one row, that of a generator, there is nothing to find.
    untested = apart->empty() ? std::move(side_by_side)
                              : concat("if ( ", *apart, " )\n{\n", side_by_side, "}\nelse\n{\n",
                                       untested, "}\n");
  }
  if (decided) return untested;
  return concat("if ( A_PROVED(", test, ") )\n{\n", untested, "}\nelse\n{\n",
                without_proof_marks(marked_code(root)), "}\n");
}

// The subscript of the row, if the loop or its nest can test it before it starts.
std::optional<ProvedAccess> provable_access(CEmitter& e, const HeldLoop& loop, const Value& row,
                                            std::span<const Value> subscripts,
                                            const std::string& descriptor, ValueFlags use) {
  const std::optional<std::size_t> row_serial = fixed_row_serial(e, row);
  if (!row_serial) return {};
  const bool vector = e.modes.is_any_vector(row.mode);
  ProvedAccess access{.descriptor = descriptor,
                      .vector = vector,
                      .side_by_side = vector || lies_side_by_side(e, row),
                      .stored = use.has(ValueFlag::stored_element),
                      .row_serial = *row_serial};
  for (const Value& subscript : subscripts) {
    std::optional<SubscriptForm> form = form_of(e, subscript);
    if (!form) return {};
    access.subscripts.push_back(std::move(*form));
  }
  if (!can_test_before(access, loop)) return {};
  return access;
}

// WHILE loops. A variable's value where a subscript comes is its value at the test of the turn,
// plus the steps taken since; at the test of a turn that runs, it lies between its value before
// the loop and its bound, or, where it has none, within as many steps of its value before the loop
// as the loop can have turns.

// Beyond this many ways through a body, they are taken as one, along which each variable has taken
// the least steps that it takes along any of them.
constexpr std::size_t most_ways = 16;

constexpr std::size_t no_holds = -1;

long long steps_on(const Way& way, std::size_t place) {
  return place < way.size() ? way[place] : 0;
}

// The hold of the level's code in which a step is taken on the ways that lead to it, if any: that
// of the loop's body, or of the innermost choice clause open within it whose parts are written
// where they run, or whose own held code takes their place there.
std::size_t certain_holds(const HeldLoop& loop) {
  const std::vector<ChoiceWays>& choices = loop.stepping->choices;
  if (choices.empty()) return loop.holds;
  return choices.back().counts ? choices.back().holds : no_holds;
}

// The hold in which a step also comes in order among the subscripts that the loop notes: before
// those noted after it on its way, and after those noted before it. Held code elsewhere, as that of
// a clause within a formula, is written where its value is worked out, which may be after
// subscripts that are noted later.
std::size_t ordered_holds(const HeldLoop& loop) {
  const std::vector<ChoiceWays>& choices = loop.stepping->choices;
  if (choices.empty()) return loop.holds;
  return choices.back().in_order ? choices.back().holds : no_holds;
}

// The most steps that each variable has taken in order since the test, by its place.
std::vector<long long> most_steps(const SteppingFacts& facts) {
  std::vector<long long> most;
  for (const SteppedVariable& variable : facts.variables) most.push_back(variable.now.most);
  return most;
}

void set_most_steps(SteppingFacts& facts, const std::vector<long long>& most) {
  for (std::size_t place = 0; place < facts.variables.size(); ++place)
    facts.variables[place].now.most = place < most.size() ? most[place] : 0;
}

// Takes the most steps that the variables have taken at the end of a part into those of the parts
// before it.
void gather_most_steps(std::vector<long long>& most, const std::vector<long long>& part) {
  if (most.size() < part.size()) most.resize(part.size());
  for (std::size_t place = 0; place < part.size(); ++place)
    most[place] = std::max(most[place], part[place]);
}

std::vector<Way> merged_ways(std::vector<Way> ways) {
  for (Way& way : ways)
    while (!way.empty() && way.back() == 0) way.pop_back();
  std::ranges::sort(ways);
  const auto [first, last] = std::ranges::unique(ways);
  ways.erase(first, last);
  if (ways.size() <= most_ways) return ways;
  Way least = ways.front();
  for (const Way& way : ways) {
    least.resize(std::min(least.size(), way.size()));
    for (std::size_t place = 0; place < least.size(); ++place)
      least[place] = std::min(least[place], way[place]);
  }
  return {least};
}

void note_use(CEmitter& e, const IdentifierValue& load) {
  SteppingLoads& loads = e.stepping_loads;
  if (load.step_use == 0 || loads.harmless[load.step_use]) return;
  loads.harmless[load.step_use] = true;
  ++loads.variables[loads.variable_of_use[load.step_use]].harmless;
}

// The step that the tree takes, if it is `v +:= 1` or `v -:= 1` where nothing is wanted of it.
std::optional<int> step_of(const OperatorTree& tree, bool voided) {
  if (!voided || tree.op != TreeOp::dyadic || tree.operands.size() != 2) return {};
  const OperatorNumber op = tree.operator_number();
  if (op.is_biop() || (op.dyadic() != DyadicOp::plusab && op.dyadic() != DyadicOp::minusab))
    return {};
  const Value& by = tree.operands[1];
  const auto* constant = by.as<Constant>();
  const auto* denotation = by.as<Fragment>();
  const std::optional<long long> number = constant ? std::optional<long long>(constant->value)
                                          : denotation && by.flags.has(ValueFlag::literal)
                                              ? c_integer(denotation->text)
                                              : std::nullopt;
  if (number != 1) return {};
  return op.dyadic() == DyadicOp::plusab ? 1 : -1;
}

// The variable that the tree changes, and how, for the WHILE loops held at this level: a step
// that each takes at most once where it is written, or any number of times in a loop within its
// body; or else a change that spoils the variable.
void note_change(CEmitter& e, DeclarationNumber declaration_number, std::optional<int> step) {
  for (HeldLoop& loop : e.held_loops) {
    if (!at_this_level(e, loop) || !loop.stepping) continue;
    SteppedVariable* variable = stepped_variable(e, loop, declaration_number);
    if (!variable) continue;
    SteppingFacts& facts = *loop.stepping;
    const bool repeated = facts.repetitions != e.levels.repetitions();
    if (!step || facts.in_test || (variable->direction != 0 && variable->direction != *step)) {
      variable->spoilt = true;
      continue;
    }
    variable->direction = *step;
    // Taken in a loop within, it may be taken any number of times, and before any subscript.
    if (repeated) {
      variable->now.most = variable->held = Steps::any_number;
      variable->anywhere = true;
      continue;
    }
    // A step in held code that comes where its value is worked out is taken on its ways all the
    // same.
    if (e.levels.code_holds() == certain_holds(loop)) {
      const std::size_t place = variable - facts.variables.data();
      for (Way& way : facts.ways) {
        if (way.size() <= place) way.resize(place + 1);
        ++way[place];
      }
    }
    if (e.levels.code_holds() != ordered_holds(loop)) {
      ++variable->held;
      continue;
    }
    ++variable->now.most;
    if (facts.open_choices == 0) ++variable->now.least;
  }
}

// A conjunct of a WHILE loop's test that bounds a variable: `v <= e`, `v < e`, `e >= v` and the
// like, where e is fixed before the loop.
void note_bound(CEmitter& e, const HeldLoop& loop, const Value& test,
                std::vector<TestBound>& bounds) {
  const auto* tree = test.as<OperatorTree>();
  if (!tree || tree->op != TreeOp::dyadic || tree->operands.size() != 2 ||
      tree->operator_number().is_biop())
    return;
  const DyadicOp op = tree->operator_number().dyadic();
  if (op == DyadicOp::andth || op == DyadicOp::conjunction) {
    for (const Value& operand : tree->operands) note_bound(e, loop, operand, bounds);
    return;
  }
  const Value& left = tree->operands[0];
  const Value& right = tree->operands[1];
  if (left.mode != int_mode || right.mode != int_mode) return;
  // As `v <= e`, `v < e`, `v >= e` or `v > e`, the variable on the left.
  struct Relation {
    DyadicOp op, mirrored;
    int direction;  // Of the variable that it bounds.
    long long by;   // What the far side is moved by, for the variable's last value.
  };
  constexpr Relation relations[] = {{DyadicOp::le, DyadicOp::ge, 1, 0},
                                    {DyadicOp::lt, DyadicOp::gt, 1, -1},
                                    {DyadicOp::ge, DyadicOp::le, -1, 0},
                                    {DyadicOp::gt, DyadicOp::lt, -1, 1}};
  for (const bool mirrored : {false, true}) {
    const Value& near = mirrored ? right : left;
    const Value& far = mirrored ? left : right;
    const auto relation = std::ranges::find_if(
        relations, [&](const Relation& r) { return (mirrored ? r.mirrored : r.op) == op; });
    if (relation == std::end(relations)) continue;
    std::optional<SubscriptForm> variable = form_of(e, near);
    std::optional<SubscriptForm> bound = form_of(e, far);
    if (!variable || variable->loop != loop.number || !variable->base.empty() ||
        variable->offset != 0 || variable->sign != 1 || !bound || !is_fixed_before(*bound, loop))
      continue;
    bound->offset += relation->by;
    bounds.push_back({variable->counter, std::move(*bound), relation->direction});
    return;
  }
}

// The value is worked out on its own. If it is the only one in the WHILE loop's test, it is the
// test's value, and the bounds that it sets hold on every turn that runs; so do those of each
// operand of an ANDTH that is the test's value. A value chosen by a choice clause, or within
// another, sets none.
void note_test_unit(CEmitter& e, const Value& value) {
  HeldLoop* loop = current_loop(e);
  if (!loop || !loop->stepping || !loop->stepping->in_test || e.evaluations_under_way != 0) return;
  SteppingFacts& facts = *loop->stepping;
  // The value of an ANDTH brings the bounds of its operands.
  std::vector<TestBound> bounds;
  const auto* held = value.as<HeldClause>();
  const auto* temporary = held ? std::get_if<Temporary>(&held->place) : nullptr;
  if (temporary && temporary->name == facts.conjunction_value)
    bounds = std::move(facts.conjunction_bounds);
  facts.conjunction_value.clear();
  facts.conjunction_bounds.clear();
  const bool at_top = value.mode == bool_mode && facts.open_choices == 0;
  if (facts.conjunction && e.levels.code_holds() == facts.conjunction->holds) {
    ConjunctionFacts& conjunction = *facts.conjunction;
    ++conjunction.operands;
    if (!at_top) return;
    conjunction.bounds.insert(conjunction.bounds.end(), bounds.begin(), bounds.end());
    return note_bound(e, *loop, value, conjunction.bounds);
  }
  facts.test_bounds.clear();
  if (++facts.test_units == 1 && at_top && e.levels.code_holds() == loop->holds) {
    facts.test_bounds = std::move(bounds);
    note_bound(e, *loop, value, facts.test_bounds);
  }
}

// Notes the loads that the value reads and leaves alone, and the changes that it makes.
void note_stepping_uses(CEmitter& e, const Value& value) {
  note_test_unit(e, value);
  if (const auto* load = value.as<IdentifierValue>(); load && !value.mode.is_ref())
    return note_use(e, *load);
  const auto* tree = value.as<OperatorTree>();
  if (!tree || tree->operands.empty()) return;
  if (const IdentifierValue* load = dereferenced_load(*tree)) return note_use(e, *load);
  const auto* destination = tree->operands.front().as<IdentifierValue>();
  if (!destination || destination->step_use == 0) return;
  const bool voided = value.flags.has(ValueFlag::voided);
  const bool changes = tree->op == TreeOp::assign ||
                       (tree->op == TreeOp::dyadic && !tree->operator_number().is_biop() &&
                        is_assigning(tree->operator_number().dyadic()));
  if (!changes) return;
  if (voided) note_use(e, *destination);
  note_change(e, destination->declaration_number, step_of(*tree, voided));
}

const SteppedVariable* variable_of(const HeldLoop& loop, const SubscriptForm& form) {
  const auto& variables = loop.stepping->variables;
  const auto found = std::ranges::find(variables, form.counter, &SteppedVariable::text);
  return found == variables.end() ? nullptr : &*found;
}

// The value moved along the variable's direction by a number of steps, which may be a sum.
std::string stepped_text(const SteppedVariable& variable, const std::string& from,
                         const std::string& steps) {
  if (steps == "0") return from;
  const bool sum = steps.find_first_of("+-") != std::string::npos;
  return bracket(
      concat("(A68_LINT)", from, variable.direction < 0 ? "-" : "+", sum ? bracket(steps) : steps));
}

// How far the variable may go before its bound, from its value before the loop.
std::string distance_text(const SteppedVariable& variable) {
  const std::string bound = concat("(A68_LINT)", form_text(*variable.bound));
  const std::string start = concat("(A68_LINT)", variable.text);
  return variable.direction > 0 ? bracket(concat(bound, "-", start))
                                : bracket(concat(start, "-", bound));
}

// What the loop's test and every turn need, and the variables that it rests on.
struct SteppingProof {
  std::vector<std::string> test_tests, body_tests, no_turns;
  std::vector<const SteppedVariable*> rests_on;
  std::vector<int> proved;  // The marks of the subscripts that it proves.
  // Those of subscripts that it proves to lie on the right side of one bound, as they only rise or
  // only fall from within their bounds.
  std::vector<int> rises, falls;

  bool proves_any() const { return !proved.empty() || !rises.empty() || !falls.empty(); }
};

// The most steps that a variable without a bound can take before a turn, if the loop's turns are
// counted: along every way through a turn, the variables with bounds take at least one step
// between them, and none goes further than its bound.
std::optional<std::string> most_turns(const HeldLoop& loop, SteppingProof& proof) {
  const std::vector<SteppedVariable>& variables = loop.stepping->variables;
  const auto bounded = [&](std::size_t place) {
    const SteppedVariable& variable = variables[place];
    return !variable.spoilt && variable.bound && variable.direction != 0;
  };
  std::vector<bool> steps(variables.size());
  for (const Way& way : loop.stepping->turn_ways) {
    long long along = 0;
    for (std::size_t place = 0; place < variables.size(); ++place) {
      if (!bounded(place) || steps_on(way, place) == 0) continue;
      along += steps_on(way, place);
      steps[place] = true;
    }
    if (along == 0) return {};
  }
  if (loop.stepping->turn_ways.empty()) return {};
  std::vector<std::string> distances;
  for (std::size_t place = 0; place < variables.size(); ++place) {
    if (!steps[place]) continue;
    distances.push_back(distance_text(variables[place]));
    proof.rests_on.push_back(&variables[place]);
  }
  return bracket(join(distances, "+"));
}

// The range of a subscript's variable, from the end that it moves away from, known before the loop,
// to the end that it moves towards, if that is known too.
struct SteppedRange {
  std::string from;
  std::optional<std::string> to;
  int direction = 0;
};

// The variable's range where the subscript comes, if it is known before the loop.
std::optional<SteppedRange> stepped_range(const HeldLoop& loop, const ProvedAccess& access,
                                          std::size_t k, SteppingProof& proof) {
  const SubscriptForm& form = access.subscripts[k];
  const SteppedVariable* variable = variable_of(loop, form);
  if (!variable || variable->spoilt) return {};
  proof.rests_on.push_back(variable);
  if (variable->direction == 0) return SteppedRange{variable->text, variable->text};
  // Where the range has no end ahead, only a variable that loops within step, whose turns may be
  // many, is worth the test.
  const auto ends = [&](SteppedRange range) -> std::optional<SteppedRange> {
    if (!range.to && !variable->anywhere) return {};
    return range;
  };
  SteppedRange range{.from = variable->text, .direction = variable->direction};
  // A subscript of the test comes at the test of every turn, and once more after the last; one of
  // a loop within comes anywhere in a turn, after any of its steps.
  if (access.in_test || access.within_loop) {
    if (variable->bound && variable->turn.has_most())
      range.to =
          stepped_text(*variable, form_text(*variable->bound), std::to_string(variable->turn.most));
    return ends(std::move(range));
  }
  const Steps steps{access.steps[k].least, access.steps[k].most + variable->held};
  range.from = stepped_text(*variable, variable->text, std::to_string(steps.least));
  if (!steps.has_most()) return ends(std::move(range));
  if (variable->bound) {
    range.to = stepped_text(*variable, form_text(*variable->bound), std::to_string(steps.most));
    return range;
  }
  if (variable->turn.most > 1) return ends(std::move(range));
  if (std::optional<std::string> turns = most_turns(loop, proof))
    range.to =
        stepped_text(*variable, variable->text,
                     steps.most == 0 ? *turns : concat(*turns, '+', std::to_string(steps.most)));
  return ends(std::move(range));
}

// The tests that prove the access, if it can be proved before the loop.
bool prove_stepped_access(const HeldLoop& loop, const ProvedAccess& access, SteppingProof& proof) {
  SteppingProof trial = proof;
  std::vector<std::string>& tests = access.in_test ? trial.test_tests : trial.body_tests;
  // One value is tested by A_covers, and a span, from its least value up to its greatest, by
  // A_spans, which compares each end with one bound only.
  const auto test = [&](std::size_t k, const std::vector<std::string>& values) {
    std::vector<std::string> arguments{
        access.vector ? access.descriptor + ".upb"
                      : concat(access.descriptor, ".dim[", std::to_string(k), ']')};
    arguments.insert(arguments.end(), values.begin(), values.end());
    std::string text = call_text(
        concat(access.vector ? "A_vector_" : "A_", values.size() == 1 ? "covers" : "spans"),
        arguments);
    // What the test of every turn needs, every turn has.
    if (std::ranges::find(tests, text) == tests.end() &&
        std::ranges::find(trial.test_tests, text) == trial.test_tests.end())
      tests.push_back(std::move(text));
  };
  int one_way = 0;  // The direction of a subscript whose range has no known end ahead.
  for (std::size_t k = 0; k < access.subscripts.size(); ++k) {
    const SubscriptForm& form = access.subscripts[k];
    if (form.loop != loop.number) {
      test(k, {value_text(form, form.counter)});
      continue;
    }
    const std::optional<SteppedRange> range = stepped_range(loop, access, k, trial);
    if (!range) return false;
    const std::string from = value_text(form, range->from);
    if (!range->to) {
      if (access.subscripts.size() != 1) return false;
      test(k, {from});
      one_way = form.sign * range->direction;
      continue;
    }
    // Where the loop has turns, no variable lies past its bound before it, and so the end that a
    // subscript of the body moves towards lies ahead of the one that it moves away from. A
    // subscript of the test comes once even where no turn runs, and its ends are tested apart.
    const std::string to = value_text(form, *range->to);
    if (access.in_test || from == to) {
      test(k, {from});
      test(k, {to});
    } else if (form.sign * range->direction > 0) {
      test(k, {from, to});
    } else {
      test(k, {to, from});
    }
  }
  (one_way > 0 ? trial.rises : one_way < 0 ? trial.falls : trial.proved).push_back(access.mark);
  proof = std::move(trial);
  return true;
}

// The constant that tells whether the variable's every load in its routine leaves it alone.
std::string stepped_decision(CEmitter& e, std::size_t serial) {
  std::string& decision = e.stepping_loads.variables[serial].decision;
  if (decision.empty()) decision = e.driver.names.next_unique_name();
  return decision;
}

// The test of a WHILE loop, which proves those of its subscripts that it can, or nothing.
std::string stepping_test(CEmitter& e, const HeldLoop& loop, SteppingProof& proof) {
  for (const ProvedAccess& access : loop.accesses) prove_stepped_access(loop, access, proof);
  if (!proof.proves_any()) return "";
  std::vector<std::string> decisions;
  for (const SteppedVariable* variable : proof.rests_on) {
    const std::string decision = stepped_decision(e, variable->serial);
    if (std::ranges::find(decisions, decision) == decisions.end()) decisions.push_back(decision);
  }
  // The body runs on no turn where a variable lies past its bound before the loop.
  std::vector<std::string> no_turns;
  for (const SteppedVariable& variable : loop.stepping->variables)
    if (!variable.spoilt && variable.bound && variable.direction != 0)
      no_turns.push_back(concat(distance_text(variable), " < 0"));
  std::vector<std::string> tests = decisions;
  tests.insert(tests.end(), proof.test_tests.begin(), proof.test_tests.end());
  if (!proof.body_tests.empty()) {
    std::string body = join(proof.body_tests, " && ");
    if (!no_turns.empty()) body = concat(join(no_turns, " || "), " || ( ", body, " )");
    tests.push_back(concat("( ", body, " )"));
  }
  return join(tests, " && ");
}

// The copy of a WHILE loop that reaches its rows side by side reaches each row of one dimension
// from its origin, declared at the copy's head: the C compiler then sees one base for the row, and
// can turn a choice between two elements into a choice of one, as where a merge stores the smaller
// of two. Where a descriptor is not a variable of C, no row has an origin.
std::string side_by_side_copy(const HeldLoop& loop, const SteppingProof& proof,
                              const std::string& marked) {
  const auto is_variable = [](const std::string& text) {
    return !text.empty() && !std::isdigit(static_cast<unsigned char>(text[0])) &&
           std::ranges::all_of(text, [](char c) {
             return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
           });
  };
  std::vector<std::string> rows;
  std::string origins;
  for (const ProvedAccess& access : loop.accesses) {
    if (access.vector || access.subscripts.size() != 1 ||
        std::ranges::find(proof.proved, access.mark) == proof.proved.end() ||
        std::ranges::find(rows, access.descriptor) != rows.end())
      continue;
    if (!is_variable(access.descriptor))
      return with_proved_subscripts(marked, proof.proved, ProvedRows::side_by_side, proof.rises,
                                    proof.falls);
    rows.push_back(access.descriptor);
    origins += concat("__typeof__(", access.descriptor, ".data) ", access.descriptor,
                      "_origin A_UNUSED = A_ORIGIN(", access.descriptor, ");\n");
  }
  return origins + with_proved_subscripts(marked, proof.proved, ProvedRows::from_origins,
                                          proof.rises, proof.falls);
}

// The WHILE loop's test, and its copies: where the rows of the subscripts that it proves lie side
// by side along their last dimension, as the run-time may find, the untested copy reaches them so,
// without a multiply by the stride.
std::string proved_stepping_loop(CEmitter& e, const HeldLoop& loop) {
  SteppingProof proof;
  const std::string test = stepping_test(e, loop, proof);
  if (test.empty()) return without_proof_marks(marked_code(loop));
  std::string keep;
  std::vector<std::string> rows, strides;
  const auto proved = [&](const ProvedAccess& access) {
    return std::ranges::any_of(std::array{&proof.proved, &proof.rises, &proof.falls},
                               [&](const std::vector<int>* marks) {
                                 return std::ranges::find(*marks, access.mark) != marks->end();
                               });
  };
  for (const ProvedAccess& access : loop.accesses) {
    if (std::ranges::find(rows, access.descriptor) == rows.end()) {
      rows.push_back(access.descriptor);
      keep += call_text("A_KEEP_ROW", {access.descriptor}) + ";\n";
    }
    std::string stride = concat(last_stride(access), " == 1");
    if (!access.side_by_side && proved(access) &&
        std::ranges::find(strides, stride) == strides.end())
      strides.push_back(std::move(stride));
  }
  // A loop around one proved on its own is written twice already: it gets no third copy.
  const std::string marked = marked_code(loop, {.keep = keep});
  const auto copy = [&](ProvedRows rows) {
    return with_proved_subscripts(marked, proof.proved, rows, proof.rises, proof.falls);
  };
  std::string untested = copy(loop.alone ? ProvedRows::within_bounds : ProvedRows::as_they_are);
  if (!strides.empty() && !loop.alone)
    untested = concat("if ( ", join(strides, " && "), " )\n{\n",
                      side_by_side_copy(loop, proof, marked), "}\nelse\n{\n", untested, "}\n");
  return concat("if ( A_PROVED(", test, ") )\n{\n", untested, "}\nelse\n{\n",
                without_proof_marks(marked_code(loop)), "}\n");
}

// A WHILE loop within another that can prove none of its subscripts, and holds no code written more
// than once, leaves to the one around it those that hang on the variables of that one, and on
// values fixed before it: their marks stay in its code.
bool leaves_to_loop_around(const HeldLoop& loop, HeldLoop& around) {
  if (!loop.stepping || !around.stepping || loop.alone || loop.repeats) return false;
  SteppingProof proof;
  for (const ProvedAccess& access : loop.accesses) prove_stepped_access(loop, access, proof);
  if (!proof.proved.empty()) return false;
  for (ProvedAccess access : loop.accesses) {
    const auto moved = [&](SubscriptForm& form) {
      if (form.loop != loop.number) return true;
      const auto& variables = around.stepping->variables;
      if (std::ranges::find(variables, form.counter, &SteppedVariable::text) == variables.end())
        return false;
      form.loop = around.number;
      return true;
    };
    if (!std::ranges::all_of(access.subscripts, moved) || !can_test_before(access, around))
      continue;
    access.within_loop = true;
    access.in_test = around.stepping->in_test;
    around.accesses.push_back(std::move(access));
  }
  return true;
}

// The loop's code, written twice where it calls procedures through their callable forms: the first
// copy runs where each of them reaches a plain C function, which the C compiler can then call
// without the function that passes it on. A loop that is given up may set a label, and is written
// once.
std::string plain_or_not(CEmitter& e, const HeldLoop& loop, std::string code) {
  if (loop.given_up) return code;
  std::vector<std::string> plain;
  for (const auto& [variable, callable] : e.levels.callable_copies())
    if (code.find(concat("A_CALL_CALLABLE(", callable.copy, ',')) != std::string::npos)
      plain.push_back(call_text("A_IS_PLAIN", {callable.copy, callable.plain}));
  if (plain.empty()) return code;
  std::ranges::sort(plain);
  return concat("if ( ", join(plain, " && "), " )\n{\n", code, "}\nelse\n{\n", code, "}\n");
}

// The loop as it is, where each loop that has joined its nest is proved on its own.
std::string given_up_nest(const CEmitter& e, const HeldLoop& loop) {
  return without_proof_marks(
      nest_code(loop, {}, [&](const HeldLoop& inner) { return proved_nest(e, inner); }));
}

}  // namespace

std::optional<SubscriptForm> form_of(CEmitter& e, const Value& value) {
  if (value.mode != int_mode) return {};
  if (value.is<Constant>() || value.is<Fragment>()) {
    const std::optional<long long> number = constant_of(value);
    if (!number) return {};
    return SubscriptForm{.offset = *number};
  }
  if (const auto* tree = value.as<OperatorTree>()) {
    if (const IdentifierValue* id = dereferenced_load(*tree))
      return identifier_form(e, value, id->declaration_number);
    return formula_form(e, *tree);
  }
  if (const auto* id = value.as<IdentifierValue>())
    return identifier_form(e, value, id->declaration_number);
  return {};
}

void note_generator_bounds(CEmitter& e, bool of_vector, std::span<const Value> bounds) {
  std::vector<ConstantBounds::Dimension> dimensions;
  std::vector<long long> numbers;
  for (const Value& bound : bounds)
    if (const std::optional<long long> number = constant_bound(bound)) numbers.push_back(*number);
  if (numbers.size() == bounds.size()) {
    if (of_vector && numbers.size() == 1) dimensions.push_back({.lwb = 1, .upb = numbers[0]});
    for (std::size_t k = 0; !of_vector && k + 1 < numbers.size(); k += 2)
      dimensions.push_back({.lwb = numbers[k], .upb = numbers[k + 1]});
  }
  const DeclarationNumber routine = e.levels.routine(e.levels.current());
  const auto [place, added] =
      e.constant_bounds.of_generator.try_emplace(routine, std::move(dimensions));
  if (!added) place->second.clear();
}

std::optional<DeclarationNumber> constant_generator(const CEmitter& e, const Value& initial) {
  const auto* call = initial.as<OperatorTree>();
  // A LOC or HEAP of a row that is not FLEX is the row that its generator makes.
  if (call && call->op == TreeOp::generator_of_value && e.modes.is_ref_fixed_row(initial.mode) &&
      call->operands.size() == 1)
    call = call->operands.front().as<OperatorTree>();
  if (!call || call->op != TreeOp::call || call->operands.empty() ||
      (call->call_kind() != CallKind::local_generator &&
       call->call_kind() != CallKind::heap_generator))
    return {};
  const auto* routine = call->operands.back().as<RoutineValue>();
  if (!routine) return {};
  const auto found = e.constant_bounds.of_generator.find(routine->declaration_number);
  if (found == e.constant_bounds.of_generator.end() || found->second.empty()) return {};
  return routine->declaration_number;
}

void note_generated_row(CEmitter& e, DeclarationNumber identifier, DeclarationNumber generator) {
  e.constant_bounds.of_row[e.symbols.id_info(identifier).serial] =
      e.constant_bounds.of_generator.at(generator);
}

void begin_loop_statement(CEmitter& e, int loop) {
  HeldLoop* held = current_loop(e);
  if (held && held->number == loop) held->statement_start = e.levels.held_code_size();
}

void end_turn(CEmitter& e, int loop) {
  HeldLoop* held = current_loop(e);
  if (!held || held->number != loop || held->given_up) return;
  // Any hold begun within the body has ended, so what this loop holds is the innermost.
  if (e.levels.code_holds() == held->holds)
    held->end_of_turn = e.levels.held_code_size();
  else
    held->given_up = true;
  if (!held->stepping) return;
  for (SteppedVariable& variable : held->stepping->variables)
    variable.turn = {variable.now.least, variable.now.most + variable.held};
  held->stepping->turn_ways = held->stepping->ways;
}

int hold_stepping_loop(CEmitter& e) {
  e.levels.hold_code();
  e.held_loops.push_back({.number = ++e.loops_numbered,
                          .level = e.levels.current(),
                          .holds = e.levels.code_holds(),
                          .first_declaration = e.symbols.next_serial(),
                          .stepping = SteppingFacts{.repetitions = e.levels.repetitions()}});
  return e.loops_numbered;
}

void begin_loop_test(CEmitter& e, int loop) {
  if (HeldLoop* held = current_loop(e); held && held->number == loop && held->stepping)
    held->stepping->in_test = true;
}

void end_loop_test(CEmitter& e, int loop) {
  HeldLoop* held = current_loop(e);
  if (!held || held->number != loop || !held->stepping) return;
  SteppingFacts& facts = *held->stepping;
  facts.in_test = false;
  for (TestBound& bound : facts.test_bounds)
    for (SteppedVariable& variable : facts.variables)
      if (variable.text == bound.variable && !variable.bound) {
        variable.bound = std::move(bound.bound);
        variable.direction = bound.direction;
      }
}

// A choice clause within a loop begins, and ends, within a part of any choice clause open around
// the loop, so the innermost choice of a loop held at this level is the one being written.
// Where nothing waits around the clause, all that the loop has noted before it has been written
// already, or lies in the code of a choice clause around it, before its part.
ChoiceParts::ChoiceParts(CEmitter& e, ChoicePlace place) : e_(e) {
  for (HeldLoop& loop : e_.held_loops) {
    if (!at_this_level(e_, loop) || !loop.stepping) continue;
    SteppingFacts& facts = *loop.stepping;
    ++facts.open_choices;
    const std::size_t holds = e_.levels.code_holds();
    const std::size_t around = certain_holds(loop);
    const bool counts = around != no_holds && holds == around + (place.own_hold ? 1 : 0);
    const bool in_order = counts && place.nothing_waits && ordered_holds(loop) == around;
    facts.choices.push_back({.before = facts.ways,
                             .most_before = most_steps(facts),
                             .holds = holds,
                             .counts = counts,
                             .in_order = in_order});
  }
}

void ChoiceParts::begin_part(bool otherwise) {
  for (HeldLoop& loop : e_.held_loops) {
    if (!at_this_level(e_, loop) || !loop.stepping) continue;
    SteppingFacts& facts = *loop.stepping;
    ChoiceWays& choice = facts.choices.back();
    if (choice.part_begun) {
      choice.through_parts.insert(choice.through_parts.end(), facts.ways.begin(), facts.ways.end());
      gather_most_steps(choice.most_through_parts, most_steps(facts));
    }
    choice.part_begun = true;
    choice.otherwise = choice.otherwise || otherwise;
    facts.ways = choice.before;
    set_most_steps(facts, choice.most_before);
  }
}

ChoiceParts::~ChoiceParts() {
  for (HeldLoop& loop : e_.held_loops) {
    if (!at_this_level(e_, loop) || !loop.stepping) continue;
    SteppingFacts& facts = *loop.stepping;
    --facts.open_choices;
    ChoiceWays choice = std::move(facts.choices.back());
    facts.choices.pop_back();
    std::vector<Way>& ways = choice.through_parts;
    std::vector<long long>& most = choice.most_through_parts;
    if (choice.part_begun) {
      ways.insert(ways.end(), facts.ways.begin(), facts.ways.end());
      gather_most_steps(most, most_steps(facts));
    }
    if (!choice.otherwise) {
      ways.insert(ways.end(), choice.before.begin(), choice.before.end());
      gather_most_steps(most, choice.most_before);
    }
    facts.ways = merged_ways(std::move(ways));
    set_most_steps(facts, most);
  }
}

Conjunction::Conjunction(CEmitter& e) : e_(e) {
  HeldLoop* loop = current_loop(e_);
  if (!loop || !loop->stepping) return;
  SteppingFacts& facts = *loop->stepping;
  // Its own hold has begun, around the top of the test.
  if (!facts.in_test || facts.conjunction || facts.open_choices != 0 ||
      e_.evaluations_under_way != 0 || e_.levels.code_holds() != loop->holds + 1)
    return;
  facts.conjunction = ConjunctionFacts{.holds = e_.levels.code_holds()};
  loop_ = loop->number;
}

Conjunction::~Conjunction() {
  HeldLoop* loop = current_loop(e_);
  if (loop_ != 0 && loop && loop->number == loop_) loop->stepping->conjunction.reset();
}

void Conjunction::close(const Value& value) {
  HeldLoop* loop = current_loop(e_);
  if (loop_ == 0 || !loop || loop->number != loop_) return;
  SteppingFacts& facts = *loop->stepping;
  const auto* held = value.as<HeldClause>();
  const auto* temporary = held ? std::get_if<Temporary>(&held->place) : nullptr;
  if (facts.conjunction->operands == 2 && temporary) {
    facts.conjunction_value = temporary->name;
    facts.conjunction_bounds = std::move(facts.conjunction->bounds);
  }
  facts.conjunction.reset();
  loop_ = 0;
}

int note_stepping_load(CEmitter& e, DeclarationNumber declaration_number) {
  const IdentifierInfo& id = e.symbols.id_info(declaration_number);
  if (!is_identifier_number(declaration_number) || !id.variable || !id.mode.is_ref() ||
      id.mode.referent() != int_mode)
    return 0;
  SteppingLoads& loads = e.stepping_loads;
  SteppingLoads::Variable& variable = loads.variables[id.serial];
  variable.level = id.level;
  ++variable.uses;
  // From another routine it could do anything: the load is never found to leave it alone.
  if (e.levels.current() != id.level) return 0;
  loads.variable_of_use.push_back(id.serial);
  loads.harmless.push_back(false);
  return static_cast<int>(loads.harmless.size()) - 1;
}

void decide_stepped_variables(CEmitter& e) {
  for (auto& [serial, variable] : e.stepping_loads.variables) {
    if (variable.level != e.levels.current() || variable.decision.empty()) continue;
    e.levels.block_head(concat("enum { ", variable.decision, " = ",
                               variable.harmless == variable.uses ? "1" : "0", " };"));
    variable.decision.clear();
  }
}

int hold_counted_loop(CEmitter& e, DeclarationNumber counter, LoopRange range,
                      std::optional<RangeForms> forms) {
  // A variable that a WHILE loop around steps is not fixed while this loop runs, as its part.
  const auto stepped = [&](const SubscriptForm& form) {
    return std::ranges::any_of(e.held_loops, [&](const HeldLoop& loop) {
      return loop.stepping && loop.number == form.loop;
    });
  };
  if (forms && (stepped(forms->from) || stepped(forms->by) || stepped(forms->to))) forms.reset();
  e.levels.hold_code();
  e.held_loops.push_back({.number = ++e.loops_numbered,
                          .level = e.levels.current(),
                          .holds = e.levels.code_holds(),
                          .counter = counter,
                          .first_declaration = e.symbols.next_serial(),
                          .range = std::move(range),
                          .forms = std::move(forms)});
  return e.loops_numbered;
}

void give_up_held_loop(CEmitter& e) {
  for (HeldLoop& loop : e.held_loops)
    if (at_this_level(e, loop)) loop.given_up = true;
}

void note_collection(CEmitter& e) { note_collection(e, e.levels.current()); }

void note_collection(CEmitter& e, int level) {
  for (HeldLoop& loop : e.held_loops)
    if (loop.level == level) loop.may_collect = true;
  if (!e.kept_variables.in_statement) spoil_keeping_loops(e, level);
}

void write_counted_loop(CEmitter& e, int loop) {
  if (loop == 0) return;
  ASSERT("PROVEN LOOPS - the loop that ends is the one held last",
         current_loop(e) && current_loop(e)->number == loop &&
             e.levels.code_holds() == current_loop(e)->holds);
  HeldLoop ended = std::move(e.held_loops.back());
  e.held_loops.pop_back();
  ended.code = e.levels.release_code();
  HeldLoop* outer = current_loop(e);
  // What the loop's code holds written more than once, the code around it now holds; and each loop
  // that joined a nest that is given up is proved on its own.
  if (outer && (ended.repeats || ended.alone || (ended.given_up && !ended.joined.empty())))
    outer->repeats = true;
  // Code that joins the loop around is written as that loop is. The outermost loop settles the
  // dispatches within it, in each copy, which no copy of a loop around could then write again.
  const auto put_loop = [&](const std::string& code) {
    const bool outermost = !outer || outer->given_up;
    const std::string written = outermost ? plain_or_not(e, ended, code) : code;
    const auto next_name = [&] { return e.driver.names.next_unique_name(); };
    e.levels.put_code(kept_loop_code(e, ended.number,
                                     outer ? written : with_dispatch_copies(written, next_name)));
  };
  // A loop that is given up is written once, as it is.
  if (ended.given_up)
    return put_loop(without_dispatch_marks(given_up_nest(e, ended), ended.number));
  if (ended.stepping && ended.accesses.empty())
    return put_loop(without_proof_marks(marked_code(ended)));

  if (outer && !outer->given_up) {
    std::vector<int> numbers;
    std::vector<std::string> rows;
    collect_nest(ended, numbers, rows);
    const bool proves_nothing = rows.empty();
    if (proves_nothing) return put_loop(without_proof_marks(marked_code(ended)));
    if (outer->holds + 1 == ended.holds && !outer->stepping && !ended.alone &&
        can_join(ended, *outer)) {
      e.levels.put_code(joined_place(ended.number));
      outer->joined.push_back(std::move(ended));
      return;
    }
    if (leaves_to_loop_around(ended, *outer)) return put_loop(marked_code(ended));
    // The loop is proved on its own, in each copy of the nest around it. That nest cannot follow
    // what such a loop reaches, and so never runs with its rows apart.
    if (outer->repeats) {
      outer->given_up = true;
    } else {
      outer->alone = true;
      outer->keeps_to_rows = false;
    }
  }
  put_loop(ended.stepping ? proved_stepping_loop(e, ended) : proved_nest(e, ended));
}

void note_memory_use(CEmitter& e, Value& value) {
  note_stepping_uses(e, value);
  auto* tree = std::get_if<OperatorTree>(&value.form);
  if (tree && current_loop(e) && !keeps_to_rows(e, value.mode, *tree)) note_other_memory(e);
}

std::string index_macro(CEmitter& e, const Value& row, std::span<const Value> subscripts,
                        const std::string& descriptor, const std::string& macro, ValueFlags use) {
  HeldLoop* loop = current_loop(e);
  if (!loop || loop->given_up) return macro;
  std::optional<ProvedAccess> access = provable_access(e, *loop, row, subscripts, descriptor, use);
  // A name of an element that is kept, or passed on, could reach it later in any way.
  if (!access || (row.mode.is_ref() && !access->stored && !use.has(ValueFlag::read_element)))
    note_other_memory(e);
  if (!access) return macro;
  int mark = loop->number;
  if (loop->stepping) {
    // Each subscript of a WHILE loop is proved on its own.
    mark = access->mark = ++e.loops_numbered;
    access->in_test = loop->stepping->in_test;
    for (const SubscriptForm& form : access->subscripts) {
      const SteppedVariable* variable =
          form.loop == loop->number ? variable_of(*loop, form) : nullptr;
      access->steps.push_back(variable ? variable->now : Steps{});
    }
  }
  loop->accesses.push_back(std::move(*access));
  constexpr std::string_view checked = "INDEX";
  ASSERT("index macro ends in INDEX", macro.ends_with(checked));
  return concat(macro.substr(0, macro.size() - checked.size()), proof_mark(mark));
}

}  // namespace vantel::codegen
