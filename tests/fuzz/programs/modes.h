// The modes of a random program. They say more than the language's own: a row knows its bounds and
// a name whether it may be NIL, so that most of what is built from them is sure to run.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "tests/fuzz/programs/dice.h"

namespace oracle {

enum class Kind {
  none,
  boolean,
  character,
  integer,
  bits,
  real,
  complex,
  row,
  structure,
  united,
  name,
  procedure,
};

// A row of each form can be coerced to the earlier ones.
enum class Form { array, vector, istruct };

struct Bounds {
  int lower;
  int upper;

  int extent() const { return upper - lower + 1; }
  bool operator==(const Bounds&) const = default;
};

struct ModeRecord;
using Mode = const ModeRecord*;  // Equal modes share one record.

struct ModeRecord {
  Kind kind;
  int length = 0;             // LONG is 1 and SHORT is -1; LONG LONG, with -long, is 2.
  Mode inner = nullptr;       // The element, the referent or the result.
  std::vector<Mode> parts{};  // The fields, the members or the parameters.
  Form form = Form::array;
  std::vector<Bounds> bounds{};  // Those that a variable is declared with.
  bool flexible = false;         // Its values may have any bounds.
  bool may_be_nil = false;
  std::string indication{};  // Structures and unions are declared once, and then go by this.

  bool is(Kind other) const { return kind == other; }
  bool is_number() const { return is(Kind::integer) || is(Kind::real) || is(Kind::complex); }
  bool is_text() const { return flexible && bounds.size() == 1 && inner->is(Kind::character); }
  // Whether a value of it is called merely by being mentioned.
  bool is_implicit_call() const { return is(Kind::procedure) && parts.empty(); }
  bool holds(Kind part) const;  // Names and procedures are not looked into.
  int width() const;            // Of an INT or a BITS.

  bool operator==(const ModeRecord&) const = default;
};

// The declarer of a value, and that of a variable, which has bounds.
std::string formal(Mode mode);
std::string actual(Mode mode);

bool is_part_of_union(Mode smaller, Mode united);

std::string length_words(Mode mode);  // "LONG " and its like.
std::string field_name(Mode structure, std::size_t field);
std::string mode_declaration(Mode mode);
std::string join(const std::vector<std::string>& pieces, const std::string& separator);

class Modes {
 public:
  // Invents the few modes that one program is about. With long sizes LONG may be doubled, and
  // SHORT may not.
  Modes(Dice& dice, bool long_sizes);

  bool long_sizes() const { return longest_ > 1; }
  // The lengths that a mode of the kind may have.
  int shortest(Kind kind) const;
  int longest(Kind kind) const;

  const std::vector<Mode>& palette() const { return palette_; }
  const std::vector<Mode>& declared() const { return declared_; }

  Mode plain(Kind kind, int length = 0) { return find({.kind = kind, .length = length}); }
  Mode integer() { return plain(Kind::integer); }
  Mode boolean() { return plain(Kind::boolean); }
  Mode none() { return plain(Kind::none); }
  Mode name(Mode referent) { return find({.kind = Kind::name, .inner = referent}); }
  Mode row(Mode element, Bounds bounds) { return table(element, {bounds}); }
  Mode table(Mode element, std::vector<Bounds> bounds) {
    return find({.kind = Kind::row, .inner = element, .bounds = std::move(bounds)});
  }
  // VECTOR [length] element.
  Mode vector(Mode element, int length) {
    return find(
        {.kind = Kind::row, .inner = element, .form = Form::vector, .bounds = {{1, length}}});
  }
  Mode procedure(std::vector<Mode> parameters, Mode result);
  // FLEX VECTOR [0] CHAR.
  Mode flexible_text() {
    return find({.kind = Kind::row,
                 .inner = plain(Kind::character),
                 .form = Form::vector,
                 .bounds = {{1, 0}},
                 .flexible = true});
  }
  // What is left of a row when its first subscript is given.
  Mode subscripted(Mode row);

 private:
  Mode find(const ModeRecord& record);
  ModeRecord& declare(Kind kind, const std::string& letter);

  Mode any() { return dice_.pick(palette_); }
  Mode component();
  Mode new_scalar();
  Mode new_text();
  Mode new_row();
  Mode new_related_row();
  Mode new_structure();
  Mode new_union();
  Mode new_name() { return name(component()); }
  Mode new_procedure();

  Dice& dice_;
  int longest_;
  std::deque<ModeRecord> records_;
  std::vector<Mode> palette_;
  std::vector<Mode> declared_;
};

}  // namespace oracle
