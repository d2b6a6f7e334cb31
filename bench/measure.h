// Timing two commands against each other. They run in turn, so that a busy machine slows both.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tests/support/sandbox.h"

namespace bench {

// What a run took, as its outcome shows it.
using Reading = std::function<double(const test::Outcome&)>;
double clock_seconds(const test::Outcome& outcome);
double user_seconds(const test::Outcome& outcome);
double processor_seconds(const test::Outcome& outcome);  // In the program and in the kernel.

struct Side {
  const test::Sandbox& place;
  std::string command;
  std::optional<std::string> answer;  // What it must print, if that is known.
  std::string before;                 // Is run before each run, and not timed.
  Reading time = processor_seconds;
};

// Medians over the runs.
struct Cost {
  double seconds;
  double megabytes;
};

struct Comparison {
  Cost subject, peer;
  double time_ratio;
};

// A command that fails, or gives a wrong answer, ends the benchmarks with an exception.
Comparison compare(const Side& subject, const Side& peer, int runs = 9);
void prepare(const test::Sandbox& place, const std::string& command);

}  // namespace bench
