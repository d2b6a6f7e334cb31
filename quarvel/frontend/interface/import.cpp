/*
 * Brings the declarations kept by another module into this one. The spec is decoded whole, its
 * modes are appended to the table, checked and merged with equivalent ones, and only then does
 * Importer declare the names, because their modes must have their final numbers by that time.
 * Things that exist at run time get a new declaration number and an import on the imports stream;
 * a BIOP gets neither.
 */
#include "quarvel/frontend/interface/import.h"

#include <utility>

#include "quarvel/frontend/interface/spec_decoder.h"

namespace vantel::frontend {
namespace {

// An import lives as long as the whole program.
constexpr int import_level = 0;
constexpr DeclarationNumber import_lifetime = Range::reserved_numbers;

template <class Visit>
void for_each_declared_mode(DecodedSpec& spec, Visit visit) {
  for (SpecDeclaration& kept : spec.declarations)
    for (Mode* mode : {&kept.mode, &kept.left, &kept.right}) visit(*mode);
}

// Shifts the spec's own modes to the end of the table and leaves lower ones, which mean the same
// in each module, alone. If the table holds 40 modes, first is 41, and the spec's third mode
// becomes 43.
void append_modes(ModeBuilder& modes, DecodedSpec& spec) {
  const int first = modes.count() + 1;
  const auto import_mode_number = [first](Mode& mode) {
    if (mode.index() >= first_spec_mode) mode = Mode(mode.number() - first_spec_mode + first);
  };
  for (ModeEntry& entry : spec.modes) {
    for_each_component(entry, import_mode_number);
    modes.append(std::move(entry));
  }
  for_each_declared_mode(spec, import_mode_number);
  // Checked only once all are appended, since an entry may refer to one that comes later in the
  // spec.
  for (int index = first; index <= modes.count(); ++index)
    if (!modes.mode_well_formed(Mode(index))) reject_spec();
}

// Leaves in the table only the modes that are new, and no gaps between them.
void enter_modes(ModeBuilder& modes, DecodedSpec& spec) {
  const Mode first(modes.count() + 1);
  append_modes(modes, spec);
  // Suppose 41 to 44 were appended and 42 proved equivalent to 7. Then 41 stays, 43 moves to 42,
  // 44 moves to 43, and the tail from 44 is dropped.
  std::vector<Renumbering> changes = modes.merge_equivalent(first);
  int gap = first.number();
  for (int index = gap; index <= modes.count(); ++index) {
    if (modes.as<ReplacedMode>(Mode(index))) continue;
    if (index != gap) modes.move(changes.emplace_back(Renumbering{Mode(index), Mode(gap)}), first);
    ++gap;
  }
  modes.drop_replaced_tail(first);
  // The order matters: the merges come first and speak of the numbers before the moves. In the
  // case above, 42 must become 7 before 43 becomes 42, or the two modes would be confused.
  for (Renumbering change : changes)
    for_each_declared_mode(spec, [&](Mode& mode) { change.apply(mode); });
}

class Importer {
 public:
  Importer(Compilation& c, Names& names, DeclarationNumber& counter)
      : c_(c), names_(names), counter_(counter) {}

  void declare(const SpecDeclaration& kept) {
    switch (kept.kind) {
      case SpecDeclaration::Kind::identifier: return declare_identifier(kept);
      case SpecDeclaration::Kind::indication: return declare_indication(kept);
      case SpecDeclaration::Kind::operator_: return declare_operator(kept);
    }
  }

 private:
  void declare_identifier(const SpecDeclaration& kept) {
    // A BIOP is known by its negated number, so that the sign tells it from a declaration.
    const DeclarationNumber declaration_number =
        kept.biop ? -*kept.biop : import_value(kept.name, kept.mode);
    names_.identifiers.enter(c_.scopes.make(DeclaredIdentifier{
        kept.name, declaration_number, import_level, kept.mode, import_lifetime}));
  }

  void declare_indication(const SpecDeclaration& kept) {
    Shape shape{kept.mode};
    if (kept.has_generator) {
      const DeclarationNumber routine =
          import_value(kept.name, c_.modes.generator_proc_mode(kept.mode));
      // The shape holds a pointer to this entry, so the container must not move its elements as it
      // grows.
      shape.generator =
          &c_.generators.emplace_back(Generator{Generator::Stage::routine, routine, {}});
    }
    new_bold_word(kept.name).meaning = shape;
  }

  // The versions that different modules keep add up.
  void declare_operator(const SpecDeclaration& kept) {
    BoldWord* word = names_.bold_words.find(kept.name);
    // A word that is known but is no operator gets a new entry instead of having its meaning
    // replaced.
    if (!word || !word->as_operator()) {
      word = &new_bold_word(kept.name);
      word->meaning = Operator{};
    }
    const DeclarationNumber declaration_number =
        kept.biop
            ? -*kept.biop
            : import_value(kept.name, c_.modes.operator_mode(kept.left, kept.right, kept.mode));
    Operator& op = *word->as_operator();
    // The priority belongs to the operator, not to the version, so the spec imported last decides
    // it for all versions.
    op.priority = kept.priority;
    c_.scopes.add_version(
        op, {kept.left, kept.right, kept.mode, import_level, declaration_number, import_lifetime});
  }

  BoldWord& new_bold_word(const std::string& name) {
    return names_.bold_words.enter(
        c_.scopes.make(BoldWord{name, import_level, import_lifetime, {}}));
  }

  // The counter is the caller's own, so numbering runs on from one spec to the next. The stream is
  // named outright, whatever stream is current.
  DeclarationNumber import_value(const std::string& name, Mode mode) {
    c_.out.put(Import{import_level, name, ++counter_, mode}, imports_stream);
    return counter_;
  }

  Compilation& c_;
  Names& names_;
  DeclarationNumber& counter_;
};

}  // namespace

void import_kept_declarations(Compilation& c, const SpecBytes& spec, Names& names,
                              DeclarationNumber& counter) {
  DecodedSpec decoded = decode_spec(spec);
  // Taken before the spec's modes enter, so that the pin below covers those, and also modes that
  // declaring the names may add.
  const int old_count = c.modes.count();
  enter_modes(c.modes, decoded);
  Importer importer(c, names, counter);
  for (const SpecDeclaration& kept : decoded.declarations) importer.declare(kept);
  c.modes.pin_above(old_count);
}

}  // namespace vantel::frontend
