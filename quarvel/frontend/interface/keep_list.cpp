/*
 * Collects the items that a module keeps and encodes them as a spec. KeepList holds pointers, in
 * the order of keeping, and encode_spec passes each item to one SpecEncoder, which shares its mode
 * numbering among them all. For each item the encoder first writes the modes that it needs and
 * then its record, while the declaration numbers of run-time things are gathered beside the spec.
 * Values too large for the coding only set a flag, which finish reports once.
 */
#include "quarvel/frontend/interface/keep_list.h"

#include <algorithm>
#include <map>

#include "quarvel/driver/modules/spec_bytes.h"
#include "quarvel/driver/records/match.h"
#include "quarvel/frontend/interface/spec_decoder.h"

namespace vantel::frontend {
namespace {

constexpr std::size_t largest_byte = 0xff;
constexpr int largest_number = 0xffff;

// Each encode function must call encode_mode for its modes before it puts the kind of its record.
// Otherwise put_mode could meet a new mode in the middle of the record, and its entry would be
// left waiting.
class SpecEncoder {
 public:
  explicit SpecEncoder(Compilation& c) : c_(c) {}

  void encode_identifier(const DeclaredIdentifier& identifier) {
    encode_mode(identifier.mode);
    out_.put_kind(is_biop(identifier.declaration_number) ? SpecKind::biop_value
                                                         : SpecKind::identifier);
    out_.put_name(identifier.name);
    put_value(identifier.declaration_number);
    put_mode(identifier.mode);
  }

  void encode_indication(const std::string& name, const Shape& shape) {
    encode_mode(shape.mode);
    const Generator* generator = shape.generator;
    // The record itself does not name this mode; only its entry is written. The same holds for the
    // mode of the whole operator in encode_operator.
    if (generator) encode_mode(c_.modes.find_proc_with_parameters_mode(shape.mode, {bool_mode}));
    out_.put_kind(SpecKind::modename);
    out_.put_name(name);
    put_mode(shape.mode);
    // Tells the reader whether a generator belongs to the mode. Its number is not in the record
    // but goes beside the spec through put_value.
    out_.put_byte(generator ? 1 : 0);
    if (!generator) return;
    const bool in_variable = generator->stage == Generator::Stage::variable;
    // The offset tells a generator held in a variable from one that is a routine, since the list
    // carries bare numbers.
    put_value(generator->declaration_number + (in_variable ? generator_base : 0));
  }

  void encode_operator(const std::string& name, int priority, const OperatorVersion& version) {
    const auto modes = {version.left, version.right, version.result};
    for (Mode mode : modes) encode_mode(mode);
    encode_mode(c_.modes.operator_mode(version.left, version.right, version.result));
    out_.put_kind(is_biop(version.declaration_number) ? SpecKind::biop : SpecKind::operator_);
    out_.put_name(name);
    out_.put_byte(priority);
    for (Mode mode : modes) put_mode(mode);
    put_value(version.declaration_number);
  }

  EncodedSpec finish() {
    if (overflowed_) c_.reporter.report(Message::mode_too_complicated);
    return {out_.spec(), declaration_numbers_};
  }

 private:
  // The number of a BIOP goes into the spec, and that of a declaration beside it.
  void put_value(DeclarationNumber declaration_number) {
    if (is_biop(declaration_number))
      put_number(-declaration_number);
    else
      declaration_numbers_.push_back(declaration_number);
  }

  // Writes the entries that the mode needs and that the spec does not have yet.
  void encode_mode(Mode mode) {
    export_mode_number(mode);
    while (!unwritten_.empty()) {
      const Mode next = unwritten_.back();
      unwritten_.pop_back();
      match(c_.modes[next], [&](const auto& entry) { this->put_entry(next, entry); });
    }
  }

  // Only the mode below the REFs is numbered, and the REFs are put back on the result, so REF REF
  // m and m share one entry. Standard modes keep their numbers.
  Mode export_mode_number(Mode mode) {
    const Mode entry = mode.without_refs();
    if (entry < first_user_mode) return mode;
    const int next = first_spec_mode + static_cast<int>(numbers_.size());
    // The number is fixed before the entry is written. A structure with a field that is a REF to
    // itself thus finds its own number there and is not queued again, which is what ends the loop
    // in encode_mode.
    const auto [known, is_new] = numbers_.try_emplace(entry, next);
    if (is_new) {
      if (next > max_mode_index) c_.reporter.abandon(Message::too_many_modes);
      unwritten_.push_back(entry);
    }
    return known->second.ref(mode.ref_depth());
  }

  void put_entry(Mode own, const ProcMode& proc) { put_head(SpecKind::proc, {own, proc.result}); }

  void put_entry(Mode own, const ProcWithParametersMode& proc) {
    put_head(SpecKind::proc_with_parameters, {own, proc.result});
    put_modes(proc.parameters);
  }

  void put_entry(Mode own, const UnionMode& united) {
    put_head(SpecKind::union_, {own});
    put_modes(united.members);
  }

  void put_entry(Mode own, const StructMode& structure) {
    put_head(SpecKind::struct_, {own});
    put_count(structure.fields.size());
    for (const StructField& field : structure.fields) {
      put_mode(field.mode);
      out_.put_name(field.name);
    }
  }

  void put_entry(Mode own, const IstructMode& istruct) {
    put_head(SpecKind::istruct, {own, istruct.element});
    // Goes out as a long number, so the limit in put_number does not apply to it.
    out_.put_long_number(istruct.count);
  }

  void put_entry(Mode own, const VectorMode& vector) {
    put_head(SpecKind::vector, {own, vector.element});
    out_.put_flex(vector.flex);
  }

  void put_entry(Mode own, const RowMode& row) {
    put_head(SpecKind::row, {own, row.element});
    put_count(row.dimensions);
    out_.put_flex(row.flex);
  }

  void put_entry(Mode own, const StraightMode& straight) {
    put_head(SpecKind::straight, {own, straight.base});
  }

  // Only a module with errors keeps any other kind.
  template <class Other>
  void put_entry(Mode, const Other&) {}

  void put_head(SpecKind kind, std::initializer_list<Mode> modes) {
    out_.put_kind(kind);
    for (Mode mode : modes) put_mode(mode);
  }

  void put_modes(const std::vector<Mode>& modes) {
    put_count(modes.size());
    for (Mode mode : modes) put_mode(mode);
  }

  void put_mode(Mode mode) { put_number(export_mode_number(mode).number()); }

  // The number is written even when it is too large, and encoding carries on, so that a single
  // report at the end is enough.
  void put_number(int number) {
    if (number > largest_number) overflowed_ = true;
    out_.put_number(number);
  }

  // A structure of 255 fields still fits; one of 256 sets the flag.
  void put_count(std::size_t count) {
    if (count > largest_byte) overflowed_ = true;
    out_.put_byte(static_cast<int>(count));
  }

  Compilation& c_;
  SpecWriter out_;
  std::vector<DeclarationNumber> declaration_numbers_;
  std::map<Mode, Mode> numbers_;
  std::vector<Mode> unwritten_;
  bool overflowed_ = false;
};

}  // namespace

void KeepList::keep_identifier(Compilation& c, const DeclaredIdentifier& identifier) {
  add(c, {.identifier = &identifier});
}

void KeepList::keep_mode(Compilation& c, const BoldWord& indication) {
  add(c, {.word = &indication});
}

void KeepList::keep_operator(Compilation& c, const BoldWord& op, const OperatorVersion& version) {
  add(c, {.word = &op, .version = &version});
}

// Items are compared by their pointers. Two versions of one operator are thus different items,
// while the same version kept twice is reported and not added. What they point to must stay in
// place until encode_spec has run.
void KeepList::add(Compilation& c, Item item) {
  if (std::ranges::find(items_, item) == items_.end())
    items_.push_back(item);
  else
    c.reporter.report(Message::already_kept);
}

EncodedSpec KeepList::encode_spec(Compilation& c) const {
  SpecEncoder encoder(c);
  for (const Item& item : items_) {
    if (item.identifier)
      encoder.encode_identifier(*item.identifier);
    else if (const Shape* shape = item.word->as_mode())
      encoder.encode_indication(item.word->name, *shape);
    else if (item.version)
      encoder.encode_operator(item.word->name, item.word->as_operator()->priority, *item.version);
  }
  return encoder.finish();
}

}  // namespace vantel::frontend
