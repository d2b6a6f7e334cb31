// The formals of a PROGRAM heading, each of which waits for its HERE clause.
#pragma once

#include <string>
#include <vector>

#include "quarvel/frontend/reporting/reporter.h"

namespace vantel::frontend {

class Holes {
 public:
  void declare_formal(Reporter& reporter, const std::string& name, SourcePlace place);
  int declared() const { return declared_; }

  // The number of the formal, from 1; or 0, reported, if none of this name is waiting.
  int take_here_entry(Reporter& reporter, const std::string& name);

  // At the end of the module, each where the heading declares it.
  void report_unfilled(Reporter& reporter);

 private:
  struct Formal {
    std::string name;
    int number;
    SourcePlace place;
  };

  std::vector<Formal>::iterator find(const std::string& name);

  std::vector<Formal> waiting_;
  int declared_ = 0;
};

}  // namespace vantel::frontend
