/*
 * Spells a mode by walking down its structure and adding each piece to one string. append_mode
 * takes the first form that fits, and the append_entry overloads call it again for the parts of a
 * mode. A fault found at any depth only sets a flag, and text_of then throws the whole text away.
 * The walk is held short in two ways: what is shown inside a list does not show its own members,
 * and past a set length a mode becomes a question mark.
 */
#include "quarvel/frontend/state/mode_text.h"

#include <cstddef>

#include "osif/text.h"
#include "quarvel/driver/records/match.h"

namespace vantel::frontend {
namespace {

// A recursive mode that has no visible name would go on for ever.
constexpr std::size_t longest_text = 240;
constexpr std::size_t items_shown = 2;

const BoldWord* indication_of(const NameTable<BoldWord>& words, Mode mode) {
  const BoldWord* best = nullptr;
  for (std::size_t age = 0; age < words.size(); ++age) {
    const BoldWord& word = words[age];
    if (!word.as_mode() || word.as_mode()->mode != mode) continue;
    // On equal keys the later entry wins, because the loop runs from the oldest to the newest.
    if (!best || report_order(word.name) <= report_order(best->name)) best = &word;
  }
  return best;
}

// The words for the standard modes stand in the order of those modes.
Message standard_word(Mode mode) {
  if (mode == collateral_mode) return Message::word_collateral;
  // A mode numbered 3 above vacuum_mode gets the third word after word_collateral.
  return static_cast<Message>(static_cast<int>(Message::word_collateral) + mode.number() -
                              vacuum_mode.number());
}

// With `full`, the first members, parameters or fields of a mode are shown as well.
class ModeWriter {
 public:
  explicit ModeWriter(const Compilation& c) : c_(c) {}

  std::optional<std::string> text_of(Mode mode) {
    append_mode(mode, true);
    return faulty_ ? std::nullopt : std::optional(text_);
  }

 private:
  void append_mode(Mode mode, bool full) {
    // The length is tested before a piece is added, so the text can end somewhat above the limit,
    // with its closing words still in place.
    if (mode == unknown_mode || text_.size() > longest_text) {
      text_ += '?';
    } else if (mode == fault_mode || mode == no_mode) {
      faulty_ = true;
    } else if (const BoldWord* indication = indication_for(mode)) {
      // This comes before the test for REF, so a name declared for a whole REF mode is preferred
      // to spelling it out.
      text_ += osif::upper_case(indication->name);
    } else if (mode.is_ref()) {
      append_word(Message::word_ref);
      append_mode(mode.referent(), full);
    } else if (c_.modes.as<StandardMode>(mode) || family_of(mode)) {
      append_word(standard_word(mode));
    } else {
      match(c_.modes[mode], [&](const auto& entry) { this->append_entry(entry, full); });
    }
  }

  const BoldWord* indication_for(Mode mode) const {
    // The REFs come off for this test alone; the search below is for the mode with its REFs.
    if (mode.without_refs() < first_user_mode) return nullptr;
    const BoldWord* local = indication_of(c_.scopes.local.bold_words, mode);
    return local ? local : indication_of(c_.scopes.global.bold_words, mode);
  }

  void append_entry(const UnionMode& united, bool full) {
    append_list(Message::word_union_open, united.members, full);
  }

  void append_entry(const ProcWithParametersMode& proc, bool full) {
    append_list(Message::word_proc_open, proc.parameters, full);
    append_mode(proc.result, false);
  }

  void append_entry(const StructMode& structure, bool full) {
    append_list(Message::word_struct_open, structure.fields, full);
  }

  void append_entry(const IstructMode& istruct, bool full) {
    text_ += std::to_string(istruct.count) + ' ';
    append_mode(istruct.element, full);
  }

  void append_entry(const ProcMode& proc, bool full) {
    append_word(Message::word_proc);
    append_mode(proc.result, full);
  }

  void append_entry(const VectorMode& vector, bool full) {
    if (vector.flex) append_word(Message::word_flex);
    append_word(Message::word_vector);
    append_mode(vector.element, full);
  }

  void append_entry(const RowMode& row, bool full) {
    if (row.flex) append_word(Message::word_flex);
    append_word(Message::word_open_row);
    // Three dimensions give two commas. There must be at least one dimension, or the count would
    // go below zero.
    text_.append(row.dimensions - 1, ',');
    append_word(Message::word_close_row);
    append_mode(row.dimensions > 1 ? c_.modes.innermost_element(row.element) : row.element, full);
  }

  void append_entry(const StraightMode& straight, bool full) {
    append_word(Message::word_straight);
    append_mode(straight.base, full);
  }

  template <class Other>
  void append_entry(const Other&, bool) {
    text_ += "ILLEGAL MODE ";
  }

  template <class Item>
  void append_list(Message opener, const std::vector<Item>& items, bool full) {
    append_word(opener);
    // Without `full` nothing stands between the opening and closing words; with it, three fields
    // give the first two and an ellipsis.
    for (std::size_t i = 0; full && i < items.size() && i < items_shown; ++i) {
      if (i > 0) text_ += ", ";
      append_item(items[i]);
    }
    if (full && items.size() > items_shown) append_word(Message::word_ellipsis);
    append_word(Message::word_close);
  }

  void append_item(Mode mode) { append_mode(mode, false); }

  void append_item(const StructField& field) {
    append_mode(field.mode, false);
    text_ += ' ' + field.name;
    // A field without a name makes the whole text unusable, as the fault mode does.
    if (field.name.empty()) faulty_ = true;
  }

  void append_word(Message word) { text_ += message_text(word, c_.services.length_naming); }

  const Compilation& c_;
  std::string text_;
  bool faulty_ = false;
};

}  // namespace

std::optional<std::string> mode_text(const Compilation& c, Mode mode) {
  return ModeWriter(c).text_of(mode);
}

}  // namespace vantel::frontend
