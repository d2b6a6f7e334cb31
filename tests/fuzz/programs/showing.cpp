// How values are printed. Each mode that is shown has a procedure in the program, and `described`
// says what that procedure prints. Plain values go straight to the C library.

#include <algorithm>
#include <cstdio>

#include "tests/fuzz/programs/generator.h"

namespace oracle {
namespace {

template <class... Arguments>
std::string printed(const char* format, Arguments... arguments) {
  // Room for 63 characters, and longer text is cut. Arguments are passed on without conversion, so
  // their types must be those that the format names.
  char text[64];
  std::snprintf(text, sizeof text, format, arguments...);
  return text;
}

// A link is shown by the key that it leads to, and a procedure not at all.
void need_show(Generator& g, Mode mode) {
  // A mode is entered once. Its place in the list is the number in its procedure's name, so
  // entries must not be moved or removed later.
  if (std::ranges::count(g.shown, mode)) return;
  // Links are not followed. A structure may lead back to itself through one, and since a mode is
  // entered only after its parts, the recursion would not end.
  if (!mode->is(Kind::procedure) && !mode->may_be_nil) {
    if (mode->inner) need_show(g, mode->inner);
    for (Mode part : mode->parts) need_show(g, part);
  }
  // After the parts, so that procedures declared in the order of the list come after those that
  // they call.
  g.shown.push_back(mode);
}

std::string show_call(const Generator& g, Mode mode, const std::string& argument) {
  return show_name(g, mode) + "(" + argument + ")";
}

std::string show_int(const std::string& argument) { return "show0(" + argument + ")"; }

// A LONG REAL may be beyond what a double holds.
constexpr char long_real_format[] = "%.21Lg ";

// The arguments of printf for a plain value x, with the quotes doubled. Empty for other modes. A
// zero is shown without its sign. Adding 0.0 would not do that: gcc leaves the addition out after
// the negation of a converted integer.
std::string c_arguments(Mode mode) {
  // The text ends up inside a string of the program, hence the doubled quotes. The statement
  // expression evaluates x once, though the value is used twice. A negative zero counts as false
  // and so gives the plain one.
  if (mode->is(Kind::real) && mode->length > 0)
    return "\"\"" + std::string(long_real_format) +
           "\"\", ({ long double shown = (x); shown ? shown : 0.0L; })";
  // The casts bring every length of INT and BITS to the one type that the format names.
  switch (mode->kind) {
    case Kind::boolean:
    case Kind::integer: return R"(""%lld "", (long long)(x))";
    case Kind::character: return R"(""%c "", x)";
    case Kind::bits: return R"(""%llx "", (unsigned long long)(x))";
    case Kind::real: return R"(""%.17g "", ({ double shown = (x); shown ? shown : 0.0; }))";
    default: return "";
  }
}

// For a row of INTs this gives show0(LWB x); show0(UPB x); FOR i1 FROM LWB x TO UPB x DO
// show0(x[i1]) OD. An empty row shows just its bounds. With more dimensions all the bounds come
// first and the last subscript runs fastest, an order that described_row must match.
std::string row_body(const Generator& g, Mode mode) {
  std::string bounds;
  std::string loops;
  std::string ends;
  std::vector<std::string> subscripts;
  for (std::size_t k = 1; k <= mode->bounds.size(); ++k) {
    // With several dimensions the operators are dyadic, as in 2 UPB x.
    const std::string dimension = mode->bounds.size() == 1 ? "" : std::to_string(k) + " ";
    const std::string lower = dimension + "LWB x";
    const std::string upper = dimension + "UPB x";
    subscripts.push_back("i" + std::to_string(k));
    bounds += show_int(lower) + "; " + show_int(upper) + "; ";
    loops += "FOR " + subscripts.back() + " FROM " + lower + " TO " + upper + " DO ";
    ends += " OD";
  }
  return bounds + loops + show_call(g, mode->inner, "x[" + join(subscripts, ", ") + "]") + ends;
}

std::string show_body(const Generator& g, Mode mode) {
  std::vector<std::string> parts;
  switch (mode->kind) {
    case Kind::complex:
      // The z is declared by the prelude in show_declaration. A checked COMPL has parts that are
      // multiples of 1/4096, so the products are whole and nothing is rounded away.
      return show_int("ROUND (RE z * 4096)") + "; " + show_int("ROUND (IM z * 4096)");
    case Kind::row: return row_body(g, mode);
    case Kind::structure:
      for (Mode field : mode->parts)
        parts.push_back(show_call(g, field, field_name(mode, parts.size()) + " OF x"));
      return join(parts, "; ");
    case Kind::united:
      // The member's number, counted from 0, is shown before its value, so that members that print
      // alike can be told apart.
      for (Mode member : mode->parts)
        parts.push_back("(" + formal(member) + " y): (" + show_int(std::to_string(parts.size())) +
                        "; " + show_call(g, member, "y") + ")");
      return "CASE x IN " + join(parts, ", ") + " ESAC";
    case Kind::name:
      if (!mode->may_be_nil) return show_call(g, mode->inner, "x");
      // Completed to a choice clause by the brackets that show_declaration puts around the body.
      // There is no ELSE part, so a NIL prints nothing.
      return "x ISNT NIL | " + show_int(field_name(mode->inner, 0) + " OF x");
    default: return "SKIP";
  }
}

std::string described_row(Machine& m, const Row& row, Mode element) {
  std::string text;
  for (Bounds bounds : row.bounds) text += printed("%d %d ", bounds.lower, bounds.upper);
  for (const Value& value : m.elements(row)) text += described(m, value, element);
  return text;
}

}  // namespace

// INT is the first mode to be shown in every program.
std::string show_name(const Generator& g, Mode mode) {
  // The mode must be in the list already. For a missing one the search would give the number just
  // past the end, which the next mode entered would get.
  return "show" + std::to_string(std::ranges::find(g.shown, mode) - g.shown.begin());
}

std::string show_declaration(const Generator& g, Mode mode) {
  const std::string name = show_name(g, mode);
  // Plain modes need no body in the language itself. The procedure is a C macro that calls printf.
  if (const std::string arguments = c_arguments(mode); !arguments.empty())
    return "PROC (" + formal(mode) + ") VOID " + name + " = ALIEN \"c_" + name + "\" \"#define c_" +
           name + "(x) __builtin_printf(" + arguments + ")\"";
  // A longer COMPL is shortened first, because ROUND keeps the length of its operand and show0
  // takes a plain INT.
  const std::string prelude = !mode->is(Kind::complex) ? ""
                              : mode->length           ? "COMPL z = SHORTEN x; "
                                                       : "COMPL z = x; ";
  return "PROC " + name + " = (" + formal(mode) + " x) VOID: (" + prelude + show_body(g, mode) +
         ")";
}

// Has to agree character for character with c_arguments and show_body, the space after each value
// included. A change to a format or an order there needs the same change here.
std::string described(Machine& m, const Value& value, Mode mode) {
  const long long whole = value.whole;
  std::string text;
  switch (mode->kind) {
    case Kind::boolean:
    case Kind::integer: return printed("%lld ", whole);
    case Kind::character: return printed("%c ", static_cast<char>(whole));
    case Kind::bits: return printed("%llx ", whole);
    case Kind::real:
      // The sum turns a negative zero into a plain one, as the macro does by its choice.
      if (mode->length > 0) return printed(long_real_format, value.number.real() + 0.0L);
      return printed("%.17g ", static_cast<double>(value.number.real()));
    case Kind::complex:
      // Prints as whole numbers what the program prints through ROUND, the real part first.
      return printed("%.0Lf %.0Lf ", value.number.real() * 4096, value.number.imag() * 4096);
    case Kind::row: return described_row(m, value.row, mode->inner);
    case Kind::structure:
      for (std::size_t k = 0; k < mode->parts.size(); ++k)
        text += described(m, value.parts[k], mode->parts[k]);
      return text;
    case Kind::united:
      // A united value keeps its current member's mode beside it and the value itself as its only
      // part. The second member begins with 1.
      return printed("%td ", std::ranges::find(mode->parts, value.member) - mode->parts.begin()) +
             described(m, value.parts[0], value.member);
    case Kind::name:
      // A name that cannot be NIL is shown as the value that it refers to at this moment.
      if (!mode->may_be_nil) return described(m, m.fetch(value.name), mode->inner);
      // For a link only the first field is printed, which is the key, and for NIL nothing.
      return value.name ? described(m, m.fetch(value.name->fields[0]), mode->inner->parts[0]) : "";
    default: return "";
  }
}

Unit show(Generator& g, const Unit& value) {
  g.note_call();
  // Must come before show_call, which finds the procedure's name by the mode's place in the list.
  need_show(g, value.mode);
  return {g.modes.none(), show_call(g, value.mode, at(Level::unit, value)), Level::primary,
          [=](Machine& m) {
            // The value is worked out first and then described, so the output includes any effect
            // that the unit has on what it refers to.
            m.print(described(m, value(m), value.mode));
            return Value{};
          }};
}

}  // namespace oracle
