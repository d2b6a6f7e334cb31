/*
 * Invents the modes of a random program, keeps their records and writes them out as declarers. The
 * constructor seeds a palette with scalars, then adds modes made by functions picked by weight,
 * which can build on what the palette already holds. Undeclared modes pass through a lookup by
 * value, while structures and unions get a new record and a numbered indication each time. Modes
 * can therefore be compared by address, so a record must not move, or change once others may have
 * looked it up.
 */
#include "tests/fuzz/programs/modes.h"

#include <algorithm>

namespace oracle {
namespace {

// Values are written out in full, so they must stay small.
constexpr int max_scalars = 8;

// A link that may be NIL counts as 1 and is not followed, which ends the recursion for a structure
// that links to itself. Flexible rows are declared 1:0, so each of their dimensions counts as 2
// instead. A fixed 2 by 3 row of INT gives 1 * 2 * 3 = 6. A scalar has no inner mode or parts, and
// is raised from 0 to 1.
int scalars_in(Mode mode) {
  if (mode->may_be_nil) return 1;
  int count = mode->inner ? scalars_in(mode->inner) : 0;
  for (Bounds bounds : mode->bounds) count *= mode->flexible ? 2 : bounds.extent();
  for (Mode part : mode->parts) count += scalars_in(part);
  return std::max(count, 1);
}

// Members of one union must differ in this, or one could be coerced to another.
Mode root(Mode mode) {
  return mode->is(Kind::name) || mode->is_implicit_call() ? root(mode->inner) : mode;
}

// How much of a row's bounds is written: formal gives `[] CHAR`, referent `FLEX [] CHAR` and
// actual `FLEX [0] CHAR`. Below a REF the kind becomes referent and inside a PROC formal, whatever
// was asked for outside.
enum class Declarer { formal, referent, actual };

std::string declarer(Mode mode, Declarer kind);

std::string row_declarer(Mode mode, Declarer kind) {
  const std::string element = declarer(mode->inner, kind);
  if (mode->form == Form::istruct)
    return "STRUCT " + std::to_string(mode->bounds[0].upper) + " " + element;
  std::vector<std::string> bounds;
  for (Bounds pair : mode->bounds) {
    // A lower bound of 1 is left out, so 1:3 becomes `3` while -2:0 stays `-2:0`. Without actual
    // bounds an empty string is still pushed for each dimension, so that joining them leaves the
    // commas, as in `[,]`.
    const std::string lower = pair.lower == 1 ? "" : std::to_string(pair.lower) + ":";
    bounds.push_back(kind == Declarer::actual ? lower + std::to_string(pair.upper) : "");
  }
  return std::string(mode->flexible && kind != Declarer::formal ? "FLEX " : "") +
         (mode->form == Form::vector ? "VECTOR [" : "[") + join(bounds, ",") + "] " + element;
}

std::string procedure_declarer(Mode mode) {
  std::vector<std::string> parameters;
  for (Mode parameter : mode->parts) parameters.push_back(formal(parameter));
  return "PROC " + (parameters.empty() ? "" : "(" + join(parameters, ", ") + ") ") +
         formal(mode->inner);
}

std::string declarer(Mode mode, Declarer kind) {
  switch (mode->kind) {
    case Kind::none: return "VOID";
    case Kind::boolean: return "BOOL";
    case Kind::character: return "CHAR";
    case Kind::integer: return length_words(mode) + "INT";
    case Kind::bits: return length_words(mode) + "BITS";
    case Kind::real: return length_words(mode) + "REAL";
    case Kind::complex: return length_words(mode) + "COMPL";
    case Kind::row: return row_declarer(mode, kind);
    case Kind::name: return "REF " + declarer(mode->inner, Declarer::referent);
    case Kind::procedure: return procedure_declarer(mode);
    // Structures and unions go by their indication, so one that links to itself is not expanded
    // without end.
    default: return mode->indication;
  }
}

}  // namespace

bool ModeRecord::holds(Kind part) const {
  if (is(part) || is(Kind::name) || is(Kind::procedure)) return is(part);
  if (is(Kind::row)) return inner->holds(part);
  return std::ranges::any_of(parts, [=](Mode mode) { return mode->holds(part); });
}

// LONG LONG is the same size as LONG.
int ModeRecord::width() const {
  constexpr int shortest = -2;
  constexpr int widest = 64;
  // SHORT SHORT gives 8 << 0 = 8, a plain mode 8 << 2 = 32 and LONG 64; the 128 of LONG LONG is
  // cut to 64.
  return std::min(8 << (length - shortest), widest);
}

std::string formal(Mode mode) { return declarer(mode, Declarer::formal); }
std::string actual(Mode mode) { return declarer(mode, Declarer::actual); }

// The smaller union must have strictly fewer members, so a union is no part of itself. Members are
// matched by address and in any order, which works because equal modes share a record.
bool is_part_of_union(Mode smaller, Mode united) {
  return smaller->is(Kind::united) && smaller->parts.size() < united->parts.size() &&
         std::ranges::all_of(smaller->parts, [&](Mode member) {
           return std::ranges::count(united->parts, member);
         });
}

std::string length_words(Mode mode) {
  std::string words;
  for (int n = std::abs(mode->length); n > 0; --n) words += mode->length > 0 ? "LONG " : "SHORT ";
  return words;
}

// Field 0 of S3 is a3 and field 1 is b3. Structures and unions share one numbering, so two
// structures have no field name in common.
std::string field_name(Mode structure, std::size_t field) {
  return static_cast<char>('a' + field) + structure->indication.substr(1);
}

std::string mode_declaration(Mode mode) {
  const bool united = mode->is(Kind::united);
  std::vector<std::string> parts;
  for (Mode part : mode->parts)
    parts.push_back(united ? formal(part) : actual(part) + " " + field_name(mode, parts.size()));
  return "MODE " + mode->indication + (united ? " = UNION (" : " = STRUCT (") + join(parts, ", ") +
         ")";
}

std::string join(const std::vector<std::string>& pieces, const std::string& separator) {
  std::string text;
  // The first piece is recognised by its address, not its text, so a later piece equal to it still
  // gets a separator.
  for (const std::string& piece : pieces) text += (&piece == &pieces[0] ? "" : separator) + piece;
  return text;
}

Modes::Modes(Dice& dice, bool long_sizes) : dice_(dice), longest_(long_sizes ? 2 : 1) {
  struct Invention {
    int weight;
    Mode (Modes::*make)();
  };
  constexpr Invention inventions[] = {
      {2, &Modes::new_text},      {5, &Modes::new_row},   {3, &Modes::new_related_row},
      {4, &Modes::new_structure}, {3, &Modes::new_union}, {2, &Modes::new_name},
      {3, &Modes::new_procedure},
  };
  // These come first because component() takes from the palette at once, and would find it empty.
  palette_ = {integer(), new_scalar(), new_scalar()};
  for (int n = dice.between(2, 6); n > 0; --n)
    palette_.push_back((this->*dice.pick_by_weight(inventions).make)());
}

Mode Modes::procedure(std::vector<Mode> parameters, Mode result) {
  return find({.kind = Kind::procedure, .inner = result, .parts = std::move(parameters)});
}

// Gives the element for a row of one dimension, and otherwise a row without the first pair of
// bounds: [1:2, 1:3] INT becomes [1:3] INT. The row must have at least one pair.
Mode Modes::subscripted(Mode row) {
  ModeRecord rest = *row;
  rest.bounds.erase(rest.bounds.begin());
  return rest.bounds.empty() ? row->inner : find(rest);
}

// Growing a deque at its end leaves its elements where they are, so the pointers given out earlier
// stay valid.
Mode Modes::find(const ModeRecord& record) {
  const auto found = std::ranges::find(records_, record);
  return found == records_.end() ? &records_.emplace_back(record) : &*found;
}

// The record comes back without parts, for the caller to fill in.
ModeRecord& Modes::declare(Kind kind, const std::string& letter) {
  records_.push_back({.kind = kind, .indication = letter + std::to_string(declared_.size() + 1)});
  declared_.push_back(&records_.back());
  return records_.back();
}

// The later modes are the more likely, so that modes nest.
Mode Modes::component() {
  const Mode mode = dice_.one_in(3) ? palette_.back() : any();
  return scalars_in(mode) <= max_scalars ? mode : integer();
}

// The show procedure of a COMPL works on a plain one, which only a LONG one is a SHORTEN away from.
int Modes::shortest(Kind kind) const {
  if (kind == Kind::integer || kind == Kind::bits) return long_sizes() ? -1 : -2;
  return kind == Kind::real ? -1 : 0;
}

int Modes::longest(Kind kind) const {
  if (kind == Kind::boolean || kind == Kind::character) return 0;
  return kind == Kind::complex ? 1 : longest_;
}

Mode Modes::new_scalar() {
  struct Family {
    int weight;
    Kind kind;
  };
  constexpr Family families[] = {
      {1, Kind::boolean}, {1, Kind::character}, {3, Kind::integer},
      {2, Kind::bits},    {2, Kind::real},      {1, Kind::complex},
  };
  const Kind kind = dice_.pick_by_weight(families).kind;
  return plain(kind, dice_.between(shortest(kind), longest(kind)));
}

Mode Modes::new_text() {
  return find({.kind = Kind::row,
               .inner = plain(Kind::character),
               .form = dice_.one_in(2) ? Form::array : Form::vector,
               .bounds = {{1, 0}},
               .flexible = true});
}

Mode Modes::new_row() {
  constexpr Form forms[] = {Form::array,  Form::array,  Form::array,
                            Form::vector, Form::vector, Form::istruct};
  ModeRecord row{.kind = Kind::row, .inner = component(), .form = dice_.pick(forms)};
  row.flexible = row.form != Form::istruct && dice_.one_in(3);
  const bool is_array = row.form == Form::array;
  int scalars = scalars_in(row.inner);
  do {
    const int lower = is_array && dice_.one_in(2) ? dice_.between(-2, 3) : 1;
    // Another dimension is added only while the count is at most 4, and the extents keep it within
    // 8: 2 scalars may grow by 4, but 3 or 4 only by 2. The first dimension has no such limit, so
    // a row of 8-scalar elements can reach 16; component() then replaces it by INT.
    const int extent = dice_.between(2, scalars < 3 ? 4 : 2);
    row.bounds.push_back(row.flexible ? Bounds{1, 0} : Bounds{lower, lower + extent - 1});
    scalars *= extent;
  } while (is_array && row.bounds.size() < 3 && scalars <= max_scalars / 2 && dice_.one_in(2));
  return find(row);
}

// One that slices of an earlier row, or coercions of it, can be values of.
Mode Modes::new_related_row() {
  const auto earlier = std::ranges::find(palette_, Kind::row, &ModeRecord::kind);
  if (earlier == palette_.end()) return new_row();
  ModeRecord row = **earlier;
  if (row.form == Form::istruct) row.form = Form::vector;
  if (dice_.one_in(2)) row.form = Form::array;
  if (row.bounds.size() > 1 && !dice_.one_in(3)) row.bounds.pop_back();
  row.flexible = dice_.one_in(2);
  // Bounds of 1:0 copied from a flexible row would leave a fixed one empty, so they are replaced
  // by 1:2.
  if (row.flexible || (*earlier)->flexible || dice_.one_in(2))
    for (Bounds& bounds : row.bounds) bounds = {1, row.flexible ? 0 : 2};
  return find(row);
}

// One that links to its own kind has a key as its first field, by which a link is shown.
Mode Modes::new_structure() {
  std::vector<Mode> fields;
  for (int n = dice_.between(2, 3); n > 0; --n) fields.push_back(component());
  // Declared only after its fields are drawn, so none of them can be the structure itself while it
  // has no parts.
  ModeRecord& structure = declare(Kind::structure, "S");
  if (dice_.one_in(3)) {
    palette_.push_back(find({.kind = Kind::name, .inner = &structure, .may_be_nil = true}));
    fields.front() = integer();
    fields.push_back(palette_.back());
  }
  structure.parts = fields;
  return &structure;
}

// Sometimes a second union is made, of some of the first one's members in another order.
Mode Modes::new_union() {
  std::vector<Mode> members;
  const auto offer = [&](Mode mode) {
    // Compared as formal text, so rows that differ only in bounds or FLEX count as related, as do
    // INT and REF INT.
    const auto is_related = [&](Mode other) { return formal(root(other)) == formal(root(mode)); };
    if (!root(mode)->is(Kind::united) && std::ranges::none_of(members, is_related))
      members.push_back(mode);
  };
  for (int n = dice_.between(2, 4); n > 0; --n) offer(component());
  while (members.size() < 2 || dice_.one_in(3)) offer(new_scalar());
  declare(Kind::united, "U").parts = members;
  if (members.size() > 2 && dice_.one_in(2)) {
    // The larger union joins the palette here, since only the smaller one is returned for the
    // constructor to add.
    palette_.push_back(declared_.back());
    members = dice_.shuffled(members);
    members.pop_back();
    declare(Kind::united, "U").parts = members;
  }
  return declared_.back();
}

Mode Modes::new_procedure() {
  std::vector<Mode> parameters;
  for (int n = dice_.between(0, 2); n > 0; --n) parameters.push_back(component());
  return procedure(parameters, dice_.one_in(5) ? none() : component());
}

}  // namespace oracle
