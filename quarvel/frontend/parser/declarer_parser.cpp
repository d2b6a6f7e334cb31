/*
 * Reads one declarer and builds its mode, together with a shape where bounds have to be evaluated.
 * run() asks the parser for the next action and performs its handler until one of them calls
 * end(). Modes grow from the inside out: shape_ holds the part finished last, while row prefixes,
 * fields, members and counts wait on stacks until the handler of the enclosing mode pops them.
 * Actual bounds are compiled on the way, one stream up, between bounds_begin() and bounds_end().
 */
#include "quarvel/frontend/parser/declarer_parser.h"

#include <algorithm>
#include <unordered_map>

#include "quarvel/frontend/made_routines/generator_routines.h"
#include "quarvel/frontend/parser/unit/unit_parser.h"

namespace vantel::frontend {
namespace {

constexpr int max_istruct_elements = (1 << 24) - 1;
constexpr int max_ref_depth = 1000;

// Where one of these follows a declarer, no generator calls its routine on the spot.
constexpr SymbolSet declaring_followers = {Symbol::identifier, Symbol::colon, Symbol::open,
                                           Symbol::bold_code};

// Only the first four have lengths; for the others any size words read before them are ignored
// here.
Mode standard_mode(Symbol word, int length) {
  switch (word) {
    case Symbol::bold_bits: return mode_of(Family::bits, length);
    case Symbol::bold_int: return mode_of(Family::integer, length);
    case Symbol::bold_real: return mode_of(Family::real, length);
    case Symbol::bold_compl: return mode_of(Family::complex, length);
    case Symbol::bold_bool: return bool_mode;
    case Symbol::bold_char: return char_mode;
    case Symbol::bold_format: return format_mode;
    case Symbol::bold_xtype: return xtype_mode;
    case Symbol::bold_ytype: return ytype_mode;
    default: return fault_mode;
  }
}

// The rules for lists recurse, so their items are joined last to first.
template <class T>
std::vector<T> in_source_order(std::vector<T>& joined) {
  // The list is emptied as it is handed over, so that the next one does not begin with these
  // items.
  std::reverse(joined.begin(), joined.end());
  return std::exchange(joined, {});
}

class DeclarerParser {
 public:
  DeclarerParser(Parser& p, bool defining) : p_(p), c_(p.c), defining_(defining), nesting_(p) {}

  std::optional<Declarer> run() {
    while (!ended_)
      perform(DeclarerAction{
          p_.next_action(ReadingMode::ordinary, Message::unexpected_symbol_in_mode)});
    return declarer_;
  }

 private:
  // A row's prefix is read before the mode of its elements is known, so it waits on rowers_ until
  // row() or vector() pops it.
  struct Rower {
    bool flex;
    int dimensions = 1;
  };

  struct Field {
    std::string name;
    Shape shape;
  };

  // Each action of declarer_actions.def, with the function that performs it.
  static const ActionTable<DeclarerParser> actions_;

  void perform(DeclarerAction action) { (this->*actions_[static_cast<std::size_t>(action)])(); }
  void nothing() {}  // A landmark of the grammar that asks for nothing.
  [[noreturn]] void not_mine() { p_.lost(); }

  Mode mode() const { return shape_.mode; }
  Mode value_mode() { return c_.modes.normalise_mode(mode()); }
  // Also true while no bounds have been seen, since an indication alone may name a mode that has
  // bounds inside.
  bool generates() const { return bounds_ != Bounds::formal; }

  void set_mode(Mode mode) { shape_ = {mode}; }
  // The finished shape becomes the only component and keeps its generator. The outer mode starts
  // without one until shape_row() or shape_structure() supplies it.
  void wrap(Mode outer) { components_ = {std::exchange(shape_, {outer})}; }

  // The size words before a standard mode.
  void raised_twice() { length_ = max_length; }
  void raised() { length_ = 1; }
  void plain_length() { length_ = 0; }
  void lowered() { length_ = min_length; }
  void standard_declarer() { set_mode(standard_mode(p_.symbol(), length_)); }

  void void_result() { set_mode(void_mode); }
  void indication() { take_indication(false); }
  void actual_indication() { take_indication(generates()); }
  void take_indication(bool actual);
  void flex_indication();
  void ref();
  void straight() { set_mode(c_.modes.find_straight_mode(value_mode())); }
  // Keeps the mode but drops the generator.
  void no_shape() { set_mode(mode()); }

  // United modes, and the parameters of procedure modes.
  void member();
  void join_member() { joined_members_.push_back(p_.pop(waiting_members_)); }
  void united() { set_mode(c_.modes.find_union_mode(in_source_order(joined_members_))); }
  void parameters_end() { parameter_packs_.push_back(in_source_order(joined_members_)); }
  void proc_with_parameters() {
    set_mode(c_.modes.find_proc_with_parameters_mode(value_mode(), p_.pop(parameter_packs_)));
  }
  void proc() { set_mode(c_.modes.find_proc_mode(value_mode())); }
  void operator_follows() { p_.reader.set_word_search(WordSearch::global); }

  // Structures.
  Field field() const;
  void waiting_field() { waiting_fields_.push_back(field()); }
  // The list starts with the last field and the waiting ones are popped onto it. Fields a, b, c
  // stand as c, b, a until structure() reverses them.
  void last_field() { joined_fields_ = {field()}; }
  void join_field() { joined_fields_.push_back(p_.pop(waiting_fields_)); }
  void structure();
  void element_count();
  void istruct() { wrap(c_.modes.find_istruct_mode(mode(), p_.pop(element_counts_))); }
  // Uses components_ as the structure has just left them, so it must come before another declarer
  // replaces them.
  void shape_structure() {
    if (generates()) shape_ = structure_shape(c_, mode(), components_);
  }

  // Rows and their bounds.
  void fixed() { rowers_.push_back({false}); }
  void flex() { rowers_.push_back({true}); }
  void first_dimension() { bound_values_ = 2; }
  void next_dimension() { bound_values_ += 2; }
  void vector_bound() { bound_values_ = 1; }
  // Two values make a dimension, so 4 values give 2. A vector has one value, for which the
  // division gives 0, and the maximum raises that to 1.
  void dimensions() { p_.top(rowers_).dimensions = std::max(bound_values_ / 2, 1); }
  void bounds_begin();
  void bound();
  void default_bound() { c_.out.apply(TreeOp::default_bound, no_mode); }
  void bounds_end();
  void formal_bounds() { note_bounds(Bounds::formal); }
  void note_bounds(Bounds bounds);
  void row();
  void vector() { wrap(c_.modes.find_vector_mode(mode(), p_.pop(rowers_).flex)); }
  void shape_row() {
    if (bounds_ == Bounds::actual) shape_ = row_shape(c_, mode(), p_.top(components_));
  }

  // The ends of a declarer, and of a phrase that turns out to declare a routine.
  void end_actual();
  void end_formal() { end(Declarer{{value_mode()}, bounds_, length_}); }
  void routine_declaration() { end(std::nullopt); }
  void end(std::optional<Declarer> declarer) {
    declarer_ = std::move(declarer);
    ended_ = true;
  }

  Parser& p_;
  Compilation& c_;
  const bool defining_;
  const Nesting nesting_;
  bool ended_ = false;
  std::optional<Declarer> declarer_;  // What the driver gives once it ends.

  Shape shape_;                    // Of the declarer that ended last.
  std::vector<Shape> components_;  // What that one was made of.
  // Shared by all the rows in the declarer; the first bounds read fix it.
  Bounds bounds_ = Bounds::none;
  int length_ = 0;

  std::vector<Rower> rowers_;
  int bound_values_ = 0;
  bool made_routine_before_bounds_ = false;
  std::vector<int> element_counts_;
  std::vector<Field> waiting_fields_, joined_fields_;
  std::vector<Mode> waiting_members_, joined_members_;  // Parameters count as members.
  std::vector<std::vector<Mode>> parameter_packs_;      // Each waits for its result.
};

// clang-format off
#define ACTION(name, handler) {DeclarerAction::name, &DeclarerParser::handler},
#define ACTION_FROM(name, number, handler) ACTION(name, handler)
constexpr ActionTable<DeclarerParser> DeclarerParser::actions_ =
    action_table<DeclarerParser, DeclarerAction>({
#include "quarvel/frontend/syntax/declarer_actions.def"
}, &DeclarerParser::not_mine);
// clang-format on

void DeclarerParser::take_indication(bool actual) {
  const BoldWord& word = p_.need(p_.reader.word().entry);
  const Mode named = p_.need(word.as_mode()).mode;
  // When generating, the shape brings what is needed to evaluate bounds inside the named mode.
  // With formal bounds the mode alone is enough.
  shape_ = actual ? generating_shape(c_, word, defining_) : Shape{named};
}

void DeclarerParser::flex_indication() {
  const Mode flexed = c_.modes.flex_mode(mode());
  // A mode that comes back unchanged could not be made flexible. Only the mode is assigned below,
  // because set_mode() would lose the generator.
  if (flexed == mode()) c_.reporter.report(Message::cannot_flex, mode());
  shape_.mode = flexed;
}

void DeclarerParser::ref() {
  // A mode with 1000 REFs can still be made; one more abandons the compilation. The new name has
  // no generator, whatever it refers to.
  if (mode().ref_depth() >= max_ref_depth) c_.reporter.abandon(Message::mode_too_complicated);
  set_mode(mode().ref());
}

void DeclarerParser::element_count() {
  const int count = p_.reader.denotation().value;
  if (count == 0) c_.reporter.report(Message::zero_elements);
  if (count > max_istruct_elements) c_.reporter.report(Message::istruct_too_large);
  // Pushed even after a report, so that istruct() finds a count to pop.
  element_counts_.push_back(count);
}

void DeclarerParser::row() {
  const Rower rower = p_.pop(rowers_);
  wrap(c_.modes.find_array_mode(mode(), rower.dimensions, rower.flex));
}

DeclarerParser::Field DeclarerParser::field() const {
  return {p_.reader.tag(), generates() ? shape_ : Shape{mode()}};
}

void DeclarerParser::structure() {
  std::vector<StructField> fields;
  std::unordered_map<std::string, int> uses;
  components_.clear();
  for (const Field& field : in_source_order(joined_fields_)) {
    // Each earlier use of the name gets a report of its own: of three fields with one name, the
    // second gives one report and the third two.
    for (int earlier = uses[field.name]++; earlier > 0; --earlier)
      c_.reporter.report(Message::selector_defined_twice, field.name);
    fields.push_back({field.shape.mode, field.name});
    // Kept in step with the fields, in the same order, for shape_structure() to use.
    components_.push_back(field.shape);
  }
  set_mode(c_.modes.find_struct_mode(std::move(fields)));
}

void DeclarerParser::member() {
  waiting_members_.push_back(value_mode());
  joined_members_.clear();
}

void DeclarerParser::bounds_begin() {
  c_.out.raise();
  bound_values_ = 2;
  // Cleared so that bounds_end() learns only of routines made among these bounds, and saved so
  // that it can restore the former value.
  made_routine_before_bounds_ = std::exchange(c_.made_anonymous_routine, false);
}

void DeclarerParser::bound() {
  // Counted before the unit is read, so that a defining declarer pins only the modes that the
  // bound has added.
  const int modes_before = c_.modes.count();
  const Override in_bounds(p_.in_bounds, true);
  parse_unit(p_, int_mode);
  c_.range().separator_flags = {};
  if (defining_) c_.modes.pin_above(modes_before);
}

void DeclarerParser::bounds_end() {
  // These bounds will stand inside a generator routine, whose identifiers must not take the numbers
  // of those in a routine that was made among them.
  if (std::exchange(c_.made_anonymous_routine, made_routine_before_bounds_)) {
    // The count is taken before new_anonymous() adds an identifier. The dummy declaration goes one
    // stream down, because the stream of the bounds is still the current one.
    c_.range().declaration_count = c_.scopes.identifier_count() - 1;
    c_.out.put(declaration_of(DeclarationType::dummy, c_.new_anonymous(no_mode)),
               c_.out.stream() - 1);
  }
  note_bounds(Bounds::actual);
  // Takes the number of values put, such as 4 for two dimensions. Lowering the stream afterwards
  // matches the raise in bounds_begin().
  c_.out.apply(TreeOp::bounds, no_mode, bound_values_);
  c_.out.end_segment();
  c_.out.lower();
}

void DeclarerParser::note_bounds(Bounds bounds) {
  if (bounds_ == Bounds::none) bounds_ = bounds;
  // The first kind of bounds stands even after this report, so the handlers that follow still act
  // on it.
  if (bounds_ != bounds) c_.reporter.report(Message::mixed_bounds);
}

void DeclarerParser::end_actual() {
  // Depends on the symbol that follows the declarer, so it must run before anything more is read.
  // A defining declarer gets no routine here.
  if (!defining_) generate_generator_routine(c_, shape_, !declaring_followers.has(p_.symbol()));
  end(Declarer{shape_, bounds_, length_});
}

}  // namespace

// A phrase that declares a routine gives a default Declarer here. A caller that must tell the two
// apart uses parse_leading_declarer(), which gives nothing for it.
Declarer parse_declarer(Parser& p) { return parse_leading_declarer(p).value_or(Declarer{}); }

std::optional<Declarer> parse_leading_declarer(Parser& p) { return DeclarerParser(p, false).run(); }

Declarer parse_defining_declarer(Parser& p) {
  return DeclarerParser(p, true).run().value_or(Declarer{});
}

}  // namespace vantel::frontend
