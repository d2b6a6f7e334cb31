// The open brackets, each as the closer that it expects. The grammar has one symbol for all openers
// and one for all closers, so this is where they are matched. A mismatch is remembered, so that the
// closer which was only out of order does not draw a second complaint of the same kind.
#pragma once

#include <array>
#include <optional>

#include "quarvel/frontend/lexis/words.h"
#include "quarvel/frontend/reporting/reporter.h"

namespace vantel::frontend {

// The name of a closer or a choice word, for a diagnostic.
std::string bracket_name(Code code);

class Brackets {
 public:
  explicit Brackets(Reporter& reporter) : reporter_(reporter) {}

  void open(Code opener);
  // False if an earlier, wrong closer already stood for this one, which is then to be dropped.
  // The outermost bracket stays open for good.
  bool close(Code closer);

  // From here on the outermost bracket has to be matched too.
  void check_outermost() { check_outermost_ = true; }

  int depth() const { return depth_; }
  void restore_depth(int depth) { depth_ = depth; }
  Code innermost_closer() const { return depth_ > 0 ? closers_[depth_ - 1] : Code::close_round; }

 private:
  static constexpr int max_depth = 63;

  struct Mismatch {
    Code found;
    Code expected;
    int next_depth;  // That which the next closer outwards leaves.
  };

  Reporter& reporter_;
  std::array<Code, max_depth> closers_{};
  int depth_ = 0;
  bool check_outermost_ = false;
  std::optional<Mismatch> mismatch_;
};

}  // namespace vantel::frontend
