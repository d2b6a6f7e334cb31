/*
 * Decodes a spec into a list of entries and judges from them what the users of the spec depend on.
 * An entry reader takes one entry at a time from a shared byte reader, gathering its modes and
 * building its description in the same pass. The entries carry no lengths, so each field must be
 * read, even one that is not kept, or the next entry would start at the wrong byte. The trace and
 * the dependence test both work from the finished outline.
 */
#include "quarvel/driver/modules/spec_outline.h"

#include <algorithm>

#include "osif/text.h"

namespace vantel {
namespace {

// Reads one entry, field by field, and describes the fields as it goes.
class EntryReader {
 public:
  // Takes the kind byte at once, so `read` starts at the first field.
  explicit EntryReader(SpecReader& in) : in_(in), entry_{in.get_kind()} {}

  // False if the kind is unknown, so that nothing after it can be read.
  bool read();
  SpecEntry& entry() { return entry_; }

 private:
  void read_biop_value();
  void read_operator(std::string_view title);
  void read_struct();
  void read_row(std::string_view title, bool has_dimensions);

  EntryReader& say(std::string_view text) {
    entry_.description += text;
    return *this;
  }
  EntryReader& show(std::string_view label, int value) {
    return say(" ").say(label).say("=").say(std::to_string(value));
  }
  EntryReader& named(std::string_view title) {
    entry_.name = in_.get_name();
    return say(title).say(": ").say(osif::in_quotes(entry_.name));
  }
  // The entry's own index goes into the description only, not into `modes`.
  EntryReader& mode_entry(std::string_view title) { return say(title).say(":").number("mode"); }
  EntryReader& number(std::string_view label) { return show(label, in_.get_number()); }
  EntryReader& mode(std::string_view label) {
    entry_.modes.emplace_back(in_.get_number());
    return show(label, entry_.modes.back().number());
  }
  EntryReader& result(std::string_view label) {
    mode(label);
    // The result stands in `modes` too, so a test of all modes covers it.
    entry_.result = entry_.modes.back();
    return *this;
  }

  int count(std::string_view label) {
    const int value = in_.get_byte();
    show(label, value);
    return value;
  }
  void modes(std::string_view label) {
    // The count is described, but the modes after it are only collected.
    for (int modes = count(label); modes > 0; --modes) entry_.modes.emplace_back(in_.get_number());
  }

  SpecReader& in_;
  SpecEntry entry_;
};

// The chained calls read as they run, so their order must be that of the fields in the spec.
bool EntryReader::read() {
  switch (entry_.kind) {
    case SpecKind::identifier: named("IDENTIFIER").mode("mode"); return true;
    case SpecKind::biop_value: read_biop_value(); return true;
    case SpecKind::modename:
      named("modename").mode("mode");
      say(in_.get_byte() == 1 ? " has gen routine" : " no gen routine");
      return true;
    case SpecKind::operator_: read_operator("OPERATOR"); return true;
    case SpecKind::biop:
      read_operator("BIOP");
      number("biop");
      return true;
    case SpecKind::proc: mode_entry("proc").result("res"); return true;
    case SpecKind::proc_with_parameters:
      mode_entry("procp").result("res").modes("params");
      return true;
    case SpecKind::union_: mode_entry("union").modes("nmodes"); return true;
    case SpecKind::struct_: read_struct(); return true;
    case SpecKind::istruct:
      mode_entry("istruct").mode("elemmode");
      show("noelems", in_.get_long_number());
      return true;
    case SpecKind::vector: read_row("vector", false); return true;
    case SpecKind::row: read_row("array", true); return true;
    case SpecKind::straight: mode_entry("straight").mode("elemmode"); return true;
  }
  // The byte is no kind at all.
  say("   invalid type: ").say(std::to_string(static_cast<int>(entry_.kind)));
  return false;
}

void EntryReader::read_biop_value() {
  named("BIVAL");
  // The number comes before the mode in the spec but after it in the description, so it is held
  // here.
  const int biop_value = in_.get_number();
  mode("mode").show("bival", biop_value);
}

void EntryReader::read_operator(std::string_view title) {
  named(title).count("prio");
  mode("lhs").mode("rhs").result("res");
}

void EntryReader::read_struct() {
  // The index and the count are read once, before the first field.
  for (int fields = mode_entry("struct").count("nfields"); fields > 0; --fields) {
    entry_.modes.emplace_back(in_.get_number());
    // The field's name is read only to get past it.
    in_.get_name();
  }
}

void EntryReader::read_row(std::string_view title, bool has_dimensions) {
  mode_entry(title).mode("elemmode");
  if (has_dimensions) count("dims");
  // The flex byte is the entry's last, yet it opens the description, hence the insertion at the
  // front.
  entry_.description.insert(0, in_.get_flex() ? "flex " : "non-flex ");
}

bool has_length(Mode mode) { return length_of(mode.without_refs()) != 0; }

// Even a name of one is delivered as a value, unless it names a row.
bool may_be_structured(Mode mode) {
  const Mode base = mode.without_refs();
  if (base >= first_user_mode || base == vc_mode || base == rc_mode) return true;
  // For the complex family the reference matters: a complex value may be structured, a name of one
  // is not.
  return !mode.is_ref() && family_of(base) == Family::complex;
}

}  // namespace

bool SpecDependence::holds_for(const std::optional<InterfaceOptions>& made,
                               const std::optional<InterfaceOptions>& remade) const {
  // This comes first, so that a module with unknown options still holds when nothing depends on
  // them.
  if (!on_anything()) return true;
  if (!made || !remade) return false;
  return (!on_length_naming || made->length_naming == remade->length_naming) &&
         (!on_result_delivery || made->return_structs == remade->return_structs);
}

// An entry of an unknown kind may hide anything.
SpecDependence dependence_of(const SpecBytes& spec) {
  SpecDependence dependence;
  for (const SpecEntry& entry : spec_outline(spec)) {
    // Claims both dependences, whatever the entries before it showed.
    if (entry.kind < SpecKind::identifier || entry.kind > SpecKind::straight) return {true, true};
    dependence.on_length_naming |= std::ranges::any_of(entry.modes, has_length);
    // The result of a `biop` entry does not count here, though its modes did count for the length
    // naming just above.
    dependence.on_result_delivery |=
        entry.kind != SpecKind::biop && entry.result && may_be_structured(*entry.result);
  }
  return dependence;
}

std::vector<SpecEntry> spec_outline(const SpecBytes& spec) {
  std::vector<SpecEntry> entries;
  SpecReader in(spec);
  // A single byte left over is not read as an entry, as every known kind has fields after its kind
  // byte. After an unknown kind the loop stops, since the length of that entry cannot be told.
  for (bool known = true; known && in.remaining() > 1;) {
    EntryReader reader(in);
    known = reader.read();
    entries.push_back(std::move(reader.entry()));
  }
  return entries;
}

void print_decoded_spec(const SpecBytes& spec, const ComponentTrace& trace) {
  // Spares the decoding when the trace would show nothing.
  if (!trace.shows(trace_of::entries)) return;
  trace(trace_of::entries, "Decoded spec is:");
  for (const SpecEntry& entry : spec_outline(spec)) trace(trace_of::entries, entry.description);
}

}  // namespace vantel
