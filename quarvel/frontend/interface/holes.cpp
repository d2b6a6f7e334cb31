/*
 * Keeps the formals that still wait for their HERE clause: declaring one adds it, its HERE entry
 * takes it out, and what is left at the end is reported. Numbers are given from 1 in order of
 * declaration, and a repeated name uses none up.
 */
#include "quarvel/frontend/interface/holes.h"

#include <algorithm>

namespace vantel::frontend {

std::vector<Holes::Formal>::iterator Holes::find(const std::string& name) {
  return std::ranges::find(waiting_, name, &Formal::name);
}

void Holes::declare_formal(Reporter& reporter, const std::string& name, SourcePlace place) {
  if (find(name) == waiting_.end())
    waiting_.push_back({name, ++declared_, place});
  else
    reporter.report(Message::hole_already_declared, name);
}

int Holes::take_here_entry(Reporter& reporter, const std::string& name) {
  const auto formal = find(name);
  if (formal == waiting_.end()) {
    reporter.report(Message::here_not_declared, name);
    return 0;
  }
  // Read before the erase, which invalidates the iterator.
  const int number = formal->number;
  waiting_.erase(formal);
  return number;
}

void Holes::report_unfilled(Reporter& reporter) {
  // Each formal goes only after its report, so a second attempt following an abandoned one resumes
  // without repeating earlier reports.
  for (; !waiting_.empty(); waiting_.pop_back())
    reporter.report_at(waiting_.back().place, Message::needs_here, waiting_.back().name);
}

}  // namespace vantel::frontend
