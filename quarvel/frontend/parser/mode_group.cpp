/*
 * Builds the modes of one declaration at the end of the mode table. For each indication,
 * declare_indication appends a placeholder and define puts the declarer's mode in its place;
 * finish comes once, after the last of them. Modes are known by their numbers, so whatever moves,
 * replaces or merges an entry must also pass through renumber, or the Shapes of the indications
 * and generators would keep stale numbers.
 */
#include "quarvel/frontend/parser/mode_group.h"

#include <algorithm>

#include "quarvel/frontend/made_routines/generator_routines.h"

namespace vantel::frontend {

// The group owns what is appended from now on: with 40 modes in the table, first_ is 41.
ModeGroup::ModeGroup(Compilation& c)
    : c_(c), first_(c.modes.count() + 1), first_generator_(c.generators.size()) {}

void ModeGroup::declare_indication(const std::string& name) {
  BoldWord* word = c_.scopes.bold_word_declared_here(name);
  // A word that still waits for its declarer is taken up again with its old placeholder. Any other
  // word found here, an operator or a finished mode, is reported and gets a new entry all the
  // same.
  if (!word || std::ranges::find(undefined_, word->as_mode()) == undefined_.end()) {
    if (word) c_.reporter.report(Message::already_used_at_level, name);
    // The Shape keeps the address of the new generator, so the container must not move its
    // elements when it grows.
    const Shape placeholder{c_.modes.append(PlaceholderMode{}), &c_.generators.emplace_back()};
    word = &c_.scopes.make(
        BoldWord{name, c_.range().level, c_.range().declaration_count, placeholder});
    c_.scopes.local.bold_words.enter(*word);
    indications_.push_back(word->as_mode());
    undefined_.push_back(word->as_mode());
  }
  current_ = word->as_mode();
  count_before_declarer_ = c_.modes.count();
}

void ModeGroup::define(Shape declarer) {
  // A copy, because the substitutions below overwrite the Shape that current_ points to.
  const Shape placeholder = *current_;
  std::erase(undefined_, current_);
  // This catches MODE A = A and also MODE A = REF REF A, which would leave nothing but references
  // to itself.
  if (declarer.mode.without_refs() == placeholder.mode) {
    c_.reporter.report(Message::mode_defined_as_itself);
    replace(placeholder.mode, fault_mode);
    return;
  }
  if (declarer.generator && declarer.generator->stage == Generator::Stage::wanted)
    generating_.push_back(current_);
  substitute_generator(placeholder.generator, declarer.generator);
  substitute(placeholder.mode, declarer.mode);

  // Only a definition closes a cycle. An illegal one is cut at once, before anything can walk it.
  if (!c_.modes.mode_well_formed(current_->mode)) {
    c_.reporter.report(Message::illegal_mode, current_->mode);
    replace(current_->mode.without_refs(), fault_mode);
  }
}

void ModeGroup::finish() {
  report_undefined();
  c_.modes.drop_replaced_tail(first_);
  c_.modes.settle(first_);
  // Generation comes after this, so that it works with the numbers that are left once equal modes
  // have been merged.
  for (Renumbering change : c_.modes.merge_equivalent(first_)) renumber(change);

  // Those that have no bounds of their own come last, and find their generators made.
  generating_.insert(generating_.end(), indications_.begin(), indications_.end());
  generate_mode_declaration(c_, generating_);
}

void ModeGroup::report_undefined() {
  for (int index = c_.modes.count(); index >= first_.number(); --index) {
    if (!c_.modes.as<PlaceholderMode>(Mode(index))) continue;
    c_.reporter.report(Message::mode_not_declared, Mode(index));
    replace(Mode(index), fault_mode);
  }
}

// Where it can, this leaves no dead entry behind: the table has room for only so many.
void ModeGroup::substitute(Mode placeholder, Mode mode) {
  ModeBuilder& modes = c_.modes;
  // If the placeholder is 40 and its declarer appends 41 and 42, with 42 as the result, 42 moves
  // into place 40 and the last entry is dropped. A declarer such as INT appends nothing; then the
  // placeholder is replaced, and is itself the newest entry to drop.
  const bool placeholder_was_newest = placeholder.number() == count_before_declarer_;
  if (placeholder_was_newest && mode == modes.newest() && !modes.is_pinned(mode)) {
    modes.move({mode, placeholder}, first_);
    renumber({mode, placeholder});
    modes.drop_newest();
  } else {
    replace(placeholder, mode);
    if (placeholder == modes.newest()) modes.drop_newest();
  }
}

void ModeGroup::replace(Mode from, Mode to) {
  c_.modes.replace({from, to}, first_);
  renumber({from, to});
}

template <class Visit>
void ModeGroup::for_each_shape(Visit visit) {
  for (Shape* indication : indications_) visit(*indication);
  for (std::size_t i = first_generator_; i < c_.generators.size(); ++i)
    for (Shape& component : c_.generators[i].components) visit(component);
}

void ModeGroup::renumber(Renumbering change) {
  for_each_shape([&](Shape& shape) {
    change.apply(shape.mode);
    // A faulty mode must not lead to a generator routine.
    if (shape.mode == fault_mode) shape.generator = nullptr;
  });
}

void ModeGroup::substitute_generator(const Generator* undefined, Generator* generator) {
  for_each_shape([&](Shape& shape) {
    if (shape.generator == undefined) shape.generator = generator;
  });
}

}  // namespace vantel::frontend
