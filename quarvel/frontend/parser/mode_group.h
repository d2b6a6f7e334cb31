// One MODE declaration with all its indications. An indication stands for a placeholder until its
// declarer has been read, so that the declarers can name it, and the new modes are settled and
// merged with their equals only at the end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "quarvel/frontend/state/compilation.h"

namespace vantel::frontend {

class ModeGroup {
 public:
  explicit ModeGroup(Compilation& c);

  // The defining occurrence of an indication, which may have been announced before without a
  // declarer.
  void declare_indication(const std::string& name);

  // Gives the indication declared last the declarer that has just been read.
  void define(Shape declarer);

  // Completes the modes and puts their generator routines.
  void finish();

 private:
  template <class Visit>
  void for_each_shape(Visit visit);
  void renumber(Renumbering change);
  void replace(Mode from, Mode to);
  void substitute(Mode placeholder, Mode mode);
  void report_undefined();
  void substitute_generator(const Generator* undefined, Generator* generator);

  Compilation& c_;
  Mode first_;
  std::size_t first_generator_;
  std::vector<Shape*> indications_;
  std::vector<Shape*> undefined_;
  std::vector<Shape*> generating_;  // In the order of their bounds.
  Shape* current_ = nullptr;
  int count_before_declarer_ = 0;
};

}  // namespace vantel::frontend
