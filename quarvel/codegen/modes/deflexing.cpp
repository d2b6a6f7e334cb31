#include "quarvel/codegen/modes/deflexing.h"

#include <map>
#include <tuple>

namespace vantel::codegen {
namespace {

ModeKind without_flex(ModeKind kind) {
  if (kind == ModeKind::flex_array) return ModeKind::array;
  return kind == ModeKind::flex_vector ? ModeKind::vector : kind;
}

bool is_fixed_row(const ModeInfo& info) {
  return info.kind == ModeKind::array || info.kind == ModeKind::vector;
}

bool can_hold_flex(ModeKind kind) { return kind >= ModeKind::union_ && kind != ModeKind::straight; }

// Names each class after the first of its modes to be met.
class Classifier {
 public:
  explicit Classifier(const std::vector<ModeInfo>& entries)
      : entries_(entries), classes_(entries.size()) {}

  Mode class_of(Mode m) {
    if (m.is_ref() || m == xtype_mode || m == ytype_mode) return m;
    const ModeInfo& info = entries_[m.index()];
    if (!can_hold_flex(info.kind)) return m;
    Mode& known = classes_[m.index()];
    if (known) return known;

    known = m;  // It stands for itself, should it be among its own parts.
    std::vector<Mode> parts{class_of(info.mode)};
    for (Mode member : info.members) parts.push_back(class_of(member));
    Shape shape{without_flex(info.kind), info.count, std::move(parts), info.field_names};
    return known = shapes_.try_emplace(std::move(shape), m).first->second;
  }

 private:
  using Shape = std::tuple<ModeKind, int, std::vector<Mode>, std::vector<std::string>>;

  const std::vector<ModeInfo>& entries_;
  std::vector<Mode> classes_;
  std::map<Shape, Mode> shapes_;
};

}  // namespace

void find_deflexed_modes(std::vector<ModeInfo>& entries) {
  const int count = static_cast<int>(entries.size());
  Classifier classifier(entries);

  // A class is named in C after its standard mode, else its last fixed row, else its first mode.
  std::vector<Mode> chosen(entries.size());
  for (int i = 1; i < count; ++i) {
    Mode& choice = chosen[classifier.class_of(Mode(i)).index()];
    if (!choice || (choice >= first_user_mode && is_fixed_row(entries[i]))) choice = Mode(i);
  }
  for (int i = 1; i < count; ++i)
    entries[i].deflexed = chosen[classifier.class_of(Mode(i)).index()];
}

}  // namespace vantel::codegen
