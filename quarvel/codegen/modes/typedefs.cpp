/*
 * Writes the C declarations of the user modes to the typedef stream. Aliases come out first, as
 * macros; then the modes are written depth first, with progress_ keeping a mode from being
 * declared twice. Structs, unions and istructs write their parts before themselves, descriptors
 * write their element type after themselves, and procedures need just the tags of the modes they
 * mention.
 */
#include "quarvel/codegen/modes/typedefs.h"

#include <algorithm>
#include <vector>

#include "quarvel/codegen/c_text.h"
#include "quarvel/driver/tracing/component_trace.h"

namespace vantel::codegen {
namespace {

class TypedefWriter {
 public:
  // progress_ has one slot more than there are modes, so that a mode's index serves for it
  // directly.
  TypedefWriter(const ModeInfoTable& modes, CTypes& types, const CodeGeneratorServices& driver)
      : modes_(modes),
        types_(types),
        driver_(driver),
        trace_("modes", driver.options, driver.console),
        progress_(modes.size() + 1) {
    for (int i = first_user_mode.index(); i <= modes.size(); ++i) user_modes_.emplace_back(i);
  }

  void write_all() {
    trace_modes();
    // An alias is a macro, which must be defined before any mention of its tag.
    for (Mode m : user_modes_)
      if (is_alias(m)) write_alias(m);
    for (Mode m : user_modes_) {
      write_c_typedef(m);
      if (trace_.shows(trace_of::entries))
        trace_(trace_of::entries,
               numbered(m) + " ---deflex--> " + numbered(modes_.deflexed_mode(m)));
    }
  }

 private:
  // A mode in tag_declared has a bare struct tag so far and still gets its full declaration;
  // written is the state that stops any more output for it.
  enum class Progress { unwritten, tag_declared, written };

  void write_c_typedef(Mode m) {
    // Tested while the REFs are still on: a value represented by a pointer needs no declaration
    // here, but when a mode with REFs is represented otherwise, the mode under them is written.
    if (types_.value_representation(m).is_ref()) return;
    m = m.without_refs();
    if (m < first_user_mode || is_written(m)) return;
    trace_writing(m);
    if (is_alias(m)) {
      write_c_typedef(modes_.deflexed_mode(m));
    } else {
      write_by_kind(m);
    }
    // Needed for primitives, aliases and unset modes, whose branches set no mark of their own.
    progress_[m.index()] = Progress::written;
  }

  void write_by_kind(Mode m) {
    switch (modes_.kind(m)) {
      case ModeKind::unset: return;
      case ModeKind::primitive: return write_primitive(m);
      case ModeKind::proc:
      case ModeKind::proc_with_parameters: return write_procedure(m);
      case ModeKind::union_: return write_union(m);
      case ModeKind::struct_: return write_struct(m);
      case ModeKind::istruct: return write_istruct(m);
      case ModeKind::array:
      case ModeKind::flex_array:
        return write_descriptor(
            m, call_text("A_ROW", {element_type(m), tag(m), std::to_string(modes_.dimensions(m))}));
      case ModeKind::vector:
      case ModeKind::flex_vector:
        return write_descriptor(m, call_text("A_VECTOR", {element_type(m), tag(m)}));
      case ModeKind::straight: return write_straight(m);
    }
  }

  void write_alias(Mode m) {
    const Mode deflexed = modes_.deflexed_mode(m);
    line("#define ", types_.c_plain_type(m), ' ', types_.c_plain_type(deflexed));
    // The tag gets a macro too, so that struct followed by the alias's tag means the struct of the
    // whole class.
    line("#define ", tag(m), ' ', tag(deflexed), "            ", comment(m));
  }

  void write_primitive(Mode m) {
    line("typedef ", types_.c_value_type(modes_.element_mode(m)), ' ', types_.c_plain_type(m),
         ";      ", comment(m));
  }

  // Looks into structs and istructs to any depth. A REF ends the search, as it stores an address
  // and not the number itself.
  bool holds_long_double(Mode m) const {
    if (m.is_ref()) return false;
    const auto holds = [this](Mode part) { return holds_long_double(part); };
    if (modes_.is_struct(m)) return std::ranges::any_of(modes_.field_modes(m), holds);
    if (modes_.is_istruct(m)) return holds(modes_.element_mode(m));
    return family_of(m) == Family::real && types_.standard_c_name(m).starts_with('L');
  }

  void write_union(Mode m) {
    const std::vector<Mode>& members = modes_.member_modes(m);
    if (!write_parts(m, members)) return;
    line("struct ", tag(m), " { A68_INT mode; union {");
    // Members are named by their place even where VOID is passed over: INT, VOID, REAL give mode1
    // and mode3. This keeps the names in step with the member numbers, which count from 1.
    for (std::size_t i = 0; i < members.size(); ++i)
      if (members[i] != void_mode)
        line(types_.c_struct_type(members[i]), " mode", std::to_string(i + 1), ';');
    // gcc may split a union into scalars and move another member as if it were the long double,
    // which drops six bytes of it. It splits nothing that has a volatile member.
    if (std::ranges::any_of(members, [this](Mode member) { return holds_long_double(member); }))
      line("volatile char unsplit;");
    line("} data; };");
    write_typedef_line(m);
  }

  void write_struct(Mode m) {
    const std::vector<Mode>& fields = modes_.field_modes(m);
    if (!write_parts(m, fields)) return;
    line("struct ", tag(m), '{');
    int number = 0;
    for (Mode field : fields) {
      line(types_.c_struct_type(field), ' ', modes_.field_c_name(m, ++number), ';');
      if (const std::string padding = types_.field_padding(field); !padding.empty()) line(padding);
    }
    line("};");
    write_typedef_line(m);
  }

  void write_istruct(Mode m) {
    if (!write_parts(m, {modes_.element_mode(m)})) return;
    // An istruct of 0 elements is declared with 1, since standard C has no arrays of length zero.
    const int count = std::max(modes_.element_count(m), 1);
    line(call_text("A_ISTRUCT", {element_type(m), std::to_string(count), tag(m)}), ';');
    write_typedef_line(m);
  }

  void write_straight(Mode m) {
    // A function that delivers its value through a pointer returns nothing itself, so A68_VOID
    // takes the place of the element type.
    const bool void_function = types_.returns_through_pointer(modes_.element_mode(m));
    write_descriptor(
        m, call_text("A_STRAIGHT", {void_function ? "A68_VOID" : element_type(m), tag(m)}));
  }

  // A descriptor only points at its elements, so their type may follow it.
  void write_descriptor(Mode m, std::string_view declaration) {
    line(declaration, ';');
    write_typedef_line(m);
    // This has to come last: write_typedef_line has marked the mode by now, so an element that
    // leads back to it goes no further.
    write_c_typedef(modes_.element_mode(m));
  }

  void write_procedure(Mode m) {
    // Marked at the start, so that declare_tag passes over this mode when it is its own result or
    // parameter.
    progress_[m.index()] = Progress::written;
    declare_tag(modes_.result_mode(m));
    for (Mode parameter : modes_.parameter_modes(m)) declare_tag(parameter);
    std::vector<std::string> parameters = types_.parameter_types(m);
    // Taken before the extra void * is added. With no parameters the two lists are (void) and
    // (void *); with one of type T they are (T) and (T,void *).
    const std::string global = parameters.empty() ? "void" : join(parameters, ",");
    parameters.emplace_back("void *");
    line("");
    line("A_PROCEDURE(", types_.function_result_type(m), ',', tag(m), ",(", global, "),(",
         join(parameters, ","), "));");
    write_typedef_line(m);
  }

  // False when a part led back to the whole, which has therefore been written already.
  bool write_parts(Mode whole, const std::vector<Mode>& parts) {
    for (Mode part : parts) write_c_typedef(part);
    // Say struct 40 has a field that is row 41, whose elements are of mode 40. Writing 40 visits
    // 41, which is declared and marked, and then its element 40; that inner call finds 41 written
    // and declares the struct. Back in the outer call 40 is already written, and the result false
    // prevents a second definition, which C would reject.
    return !is_written(whole);
  }

  // A tag first met in a parameter list would be local to that list.
  void declare_tag(Mode m) {
    m = m.without_refs();
    if (m < first_user_mode || is_written(m)) return;
    trace_writing(m);
    // Repeated mentions give one declaration. A written mode has already left above, so its mark
    // is never lowered.
    if (progress_[m.index()] == Progress::unwritten) line(types_.c_struct_type(m), ';');
    progress_[m.index()] = Progress::tag_declared;
  }

  void write_typedef_line(Mode m) {
    line("typedef ", types_.c_struct_type(m), ' ', types_.c_plain_type(m), ";    ", comment(m));
    progress_[m.index()] = Progress::written;
  }

  bool is_written(Mode m) const { return progress_[m.index()] == Progress::written; }
  bool is_alias(Mode m) const { return modes_.deflexed_mode(m) != m; }
  static std::string tag(Mode m) { return CTypes::typedef_tag(m); }
  std::string element_type(Mode m) const { return types_.c_struct_type(modes_.element_mode(m)); }

  std::string comment(Mode m) const {
    return driver_.options.verbose ? "/* " + modes_.mode_to_text(m) + " */" : "";
  }

  template <class... Pieces>
  void line(const Pieces&... pieces) {
    driver_.streams.put_line(typedef_stream, pieces...);
  }

  std::string numbered(Mode m) const {
    return std::to_string(m.number()) + ": " + modes_.mode_to_text(m);
  }

  void trace_writing(Mode m) const {
    trace_(trace_of::entries, "write c typedef(" + std::to_string(m.number()) + ')');
  }

  void trace_modes() const {
    if (!trace_.shows(trace_of::steps)) return;
    trace_(trace_of::steps,
           "initialise mode table(REF [" + std::to_string(modes_.size()) + "] MDE)");
    for (Mode m : user_modes_) trace_(trace_of::steps, numbered(m));
    trace_(trace_of::entries, "------------------");
  }

  const ModeInfoTable& modes_;
  CTypes& types_;
  const CodeGeneratorServices& driver_;
  ComponentTrace trace_;
  std::vector<Mode> user_modes_;
  std::vector<Progress> progress_;
};

}  // namespace

void write_c_typedefs(const ModeInfoTable& modes, CTypes& types,
                      const CodeGeneratorServices& driver) {
  TypedefWriter(modes, types, driver).write_all();
}

}  // namespace vantel::codegen
