/*
 * Turns the bytes of a spec into declarations and a gapless list of mode entries, and ends in
 * reject_spec at the first thing that does not fit. decode makes one pass over the reader,
 * gathering mode entries in a map until a declaration comes. Checks on a single item are made as
 * it is read; those that compare entries wait until the map is full, since an entry may name a
 * mode that comes later. get_mode_or leaves two notes in members for its callers: the highest mode
 * index named, and whether an untranslatable mode was met.
 */
#include "quarvel/frontend/interface/spec_decoder.h"

#include <algorithm>
#include <map>
#include <utility>

#include "quarvel/driver/diagnostics.h"
#include "quarvel/driver/modules/spec_bytes.h"
#include "quarvel/frontend/state/entries.h"

namespace vantel::frontend {
namespace {

// reject_spec does not return, so the code behind a require may rely on its condition.
void require(bool condition) {
  if (!condition) reject_spec();
}

// Whether a declarer can denote this standard mode.
bool is_declarable(Mode mode) {
  return mode >= bool_mode && mode < first_user_mode && mode != collateral_mode;
}

class SpecDecoder {
 public:
  explicit SpecDecoder(const SpecBytes& spec) : in_(spec) {}

  DecodedSpec decode() {
    DecodedSpec decoded;
    while (in_.remaining() > 0) {
      SpecKind kind = in_.get_kind();
      // Kinds above biop are mode entries; the first that is not starts the declaration that ends
      // the group.
      for (; kind > SpecKind::biop; kind = in_.get_kind()) {
        const int own = in_.get_number();
        names_untranslatable_ = false;
        // Reading the entry may set the flag, so the flag is tested last. A number given twice
        // makes emplace fail and is rejected too.
        require(entries_.emplace(own, get_mode_entry(kind)).second && !names_untranslatable_);
      }
      decoded.declarations.push_back(get_declaration(kind));
    }
    int last = first_spec_mode - 1;
    for (const auto& [own, entry] : entries_) {
      // The map yields its keys in ascending order, so this admits 100, 101, 102 and so on without
      // a gap, and modes[i] is then mode 100 + i.
      require(own == ++last && is_consistent(entry));
      decoded.modes.push_back(entry);
    }
    // With no entries last is still 99, so a spec that names mode 100 without describing it is
    // rejected here.
    require(highest_named_ <= last);
    return decoded;
  }

 private:
  SpecDeclaration get_declaration(SpecKind kind) {
    require(kind >= SpecKind::identifier);
    SpecDeclaration kept;
    kept.name = in_.get_name();
    if (kind == SpecKind::operator_ || kind == SpecKind::biop) {
      names_untranslatable_ = false;
      get_operator(kept);
      if (kind == SpecKind::biop) kept.biop = in_.get_number();
      // An operator over untranslatable modes is let through if it has a biop number, which is why
      // that number is read before this test.
      require(kept.biop || !names_untranslatable_);
      return kept;
    }
    // Here the number stands before the mode, while for an operator it stands behind all the
    // modes.
    if (kind == SpecKind::biop_value) kept.biop = in_.get_number();
    kept.mode = get_mode();
    if (kind == SpecKind::modename) {
      kept.kind = SpecDeclaration::Kind::indication;
      kept.has_generator = in_.get_byte() != 0;
      require(!kept.has_generator || !is_untranslatable(kept.mode));
    }
    return kept;
  }

  void get_operator(SpecDeclaration& kept) {
    kept.kind = SpecDeclaration::Kind::operator_;
    kept.priority = in_.get_byte();
    require(kept.priority >= min_priority && kept.priority <= max_priority);
    kept.left = get_mode_or(no_mode);
    kept.right = get_mode();
    kept.mode = get_mode_or(void_mode);
  }

  // The items of a braced list are read from left to right.
  ModeEntry get_mode_entry(SpecKind kind) {
    switch (kind) {
      case SpecKind::proc: return ProcMode{get_mode_or(void_mode)};
      case SpecKind::proc_with_parameters:
        return ProcWithParametersMode{get_mode_or(void_mode), get_modes()};
      case SpecKind::union_: return UnionMode{get_members()};
      case SpecKind::struct_: return StructMode{get_fields()};
      case SpecKind::istruct: return IstructMode{get_mode(), positive(in_.get_long_number())};
      case SpecKind::vector: return VectorMode{get_mode(), in_.get_flex()};
      case SpecKind::row: return RowMode{get_mode(), get_count(), in_.get_flex()};
      case SpecKind::straight: return StraightMode{get_mode()};
      case SpecKind::identifier:
      case SpecKind::biop_value:
      case SpecKind::modename:
      case SpecKind::operator_:
      case SpecKind::biop: break;
    }
    reject_spec();  // A declaration, or a byte that is no kind at all.
  }

  std::vector<Mode> get_modes() {
    std::vector<Mode> modes(get_count());
    for (Mode& mode : modes) mode = get_mode();
    return modes;
  }

  std::vector<Mode> get_members() {
    std::vector<Mode> members(get_count());
    for (Mode& member : members) member = get_mode_or(void_mode);
    return members;
  }

  std::vector<StructField> get_fields() {
    std::vector<StructField> fields(get_count());
    for (StructField& field : fields) field = {get_mode(), in_.get_name()};
    return fields;
  }

  Mode get_mode() { return get_mode_or(int_mode); }

  Mode get_mode_or(Mode also_allowed) {
    const Mode mode(in_.get_number());
    // The extra mode is compared with its REFs still on, so a REF to it must pass by one of the
    // other two tests. A mode from 100 on passes whether or not its entry has been read; decode
    // settles that at the end through highest_named_.
    require(mode == also_allowed || is_declarable(mode.without_refs()) ||
            mode.index() >= first_spec_mode);
    highest_named_ = std::max(highest_named_, mode.index());
    names_untranslatable_ |= is_untranslatable(mode);
    return mode;
  }

  int get_count() { return positive(in_.get_byte()); }

  static int positive(int count) {
    require(count > 0);
    return count;
  }

  template <class Kind>
  const Kind* entry_as(Mode mode) const {
    const auto found = entries_.find(mode.number());
    return found == entries_.end() ? nullptr : std::get_if<Kind>(&found->second);
  }

  // A union is flat, and a row of several dimensions is built on the fixed row of one fewer.
  bool is_consistent(const ModeEntry& entry) const {
    if (const auto* united = std::get_if<UnionMode>(&entry))
      return std::ranges::none_of(united->members, [&](Mode m) { return entry_as<UnionMode>(m); });
    const auto* row = std::get_if<RowMode>(&entry);
    if (!row || row->dimensions == 1) return true;
    // rc_mode is settled before any look-up and fits 2 dimensions alone. Otherwise a row of 3
    // dimensions, for example, needs as its element an entry for a row of 2 that is not flex.
    if (row->element == rc_mode) return row->dimensions == 2;
    const auto* slice = entry_as<RowMode>(row->element);
    return slice && !slice->flex && slice->dimensions == row->dimensions - 1;
  }

  SpecReader in_;
  std::map<int, ModeEntry> entries_;
  int highest_named_ = 0;
  // No module that has made a mode or a routine out of such a mode can have been translated.
  bool names_untranslatable_ = false;
};

}  // namespace

DecodedSpec decode_spec(const SpecBytes& spec) {
  // A spec of one byte or none is not read at all and gives an empty result.
  return spec.size() > 1 ? SpecDecoder(spec).decode() : DecodedSpec{};
}

void reject_spec() { fatal_message(Message::invalid_keep_list); }

}  // namespace vantel::frontend
