/*
 * Spells the C types in which values, parameters and results of each mode are written. The rule
 * that matters most is in value_representation: a REF to a fixed row is carried as the row's
 * descriptor, with one pointer less than the mode has REFs. The spellings of values and tags build
 * on it, while c_plain_type counts REFs as they stand and so expects a mode that has been reduced
 * already. A function's parameters and its result type must be taken from the same object, as both
 * depend on whether results go through pointers.
 */
#include "quarvel/codegen/modes/c_types.h"

#include "quarvel/codegen/c_text.h"
#include "quarvel/driver/diagnostics.h"

namespace vantel::codegen {
namespace {

std::string_view family_name(Family family) {
  switch (family) {
    case Family::bits: return "BITS";
    case Family::integer: return "INT";
    case Family::real: return "REAL";
    case Family::complex: return "COMPL";
  }
  return {};
}

// One letter for each LONG or SHORT that the source writes.
std::string length_prefix(int length, LengthNaming naming) {
  // Under long_raises, length 2 gives "LL" and -1 gives "S"; under the other naming they give "SS"
  // and "L". Length 0 gives no letters.
  const bool is_long = (length > 0) == (naming == LengthNaming::long_raises);
  return std::string(std::abs(length), is_long ? 'L' : 'S');
}

}  // namespace

// REFs are dropped, so the caller adds the pointers. Modes that have no C type stop the
// translation here.
std::string CTypes::standard_c_name(Mode m) const {
  m = m.without_refs();
  if (const std::optional<Family> family = family_of(m))
    return concat(length_prefix(length_of(m), modes_.naming()), family_name(*family));
  switch (m.number()) {
    case nil_mode.number(): return "NIL";
    case jump_mode.number(): return "jmp_buf";
    case void_mode.number(): return "VOID";
    case bool_mode.number(): return "BOOL";
    case char_mode.number(): return "CHAR";
    case vc_mode.number(): return "VC";
    case rc_mode.number(): return "RC";
    case vacuum_mode.number(): fail_assertion("cannot map vacmode");
    case skip_mode.number(): fail_assertion("cannot map skipmode");
    case fault_mode.number(): fail_assertion("cannot map faultmode");
    case collateral_mode.number(): fail_assertion("cannot map collatmode");
    case format_mode.number(): fail_assertion("FORMAT not supported");
    case xtype_mode.number(): fail_assertion("XTYPE not supported");
    case ytype_mode.number(): fail_assertion("YTYPE not supported");
    default:  // A mode number, not an enumeration: any other is a mode a program made.
      fail_assertion(concat("mode ", std::to_string(m.number()), " is not built in"));
  }
}

// Only one REF is taken off, and only for a fixed row; a REF INT stays a pointer.
Mode CTypes::value_representation(Mode m) const {
  return m.is_ref() && modes_.is_fixed_row(m) ? m.referent() : m;
}

// REF INT gives INT. A REF to a fixed row gives the row, which is no longer a REF after the first
// step and so loses nothing more.
Mode CTypes::object_representation(Mode m) const {
  const Mode value = value_representation(m);
  return value.is_ref() ? value.referent() : value;
}

// REF REF INT gives "A68_INT **", and a mode without REFs ends in the blank alone.
std::string CTypes::c_plain_type(Mode m) const {
  const bool standard = m.without_refs() < first_user_mode;
  return concat("A68_", standard ? standard_c_name(m) : std::to_string(m.index()), ' ',
                std::string(m.ref_depth(), '*'));
}

std::string CTypes::c_struct_type(Mode m) const {
  // Standard modes are spelt by their names from the run-time header, as only user modes have a
  // tag of the kind built below.
  if (m.without_refs() < first_user_mode) return c_value_type(m);
  return concat("struct ", typedef_tag(m), ' ',
                std::string(value_representation(m).ref_depth(), '*'));
}

std::vector<std::string> CTypes::parameter_types(Mode procedure) const {
  std::vector<std::string> types;
  for (Mode parameter : modes_.parameter_modes(procedure))
    types.push_back(c_struct_type(parameter));
  const Mode result = modes_.result_mode(procedure);
  // The place for the result comes after all the parameters, and function_result_type must make
  // the same test, or the function would both take a pointer and return a value.
  if (returns_through_pointer(result)) types.push_back(c_struct_type(result) + '*');
  return types;
}

std::string CTypes::function_result_type(Mode procedure) const {
  const Mode result = modes_.result_mode(procedure);
  return c_struct_type(returns_through_pointer(result) ? void_mode : result);
}

std::string CTypes::field_padding(Mode m) {
  if (m.is_ref() || (m >= vc_mode && !modes_.is_istruct(m))) return "";
  // The counter goes up only when padding is written, which keeps the member names distinct within
  // one CTypes object.
  const std::string name = "PAD_" + std::to_string(++padding_count_);
  if (m < vc_mode) return call_text("A_PAD_" + standard_c_name(m), {name});
  return call_text("A_PAD_ISTRUCT", {c_plain_type(m), name});
}

}  // namespace vantel::codegen
