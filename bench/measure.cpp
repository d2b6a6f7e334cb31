/*
 * Runs two commands alternately and reduces their samples to medians. For each run, compare has a
 * Samples object prepare the place, run the command, check its status and output, and record time
 * and memory. A failure at any step leaves as an exception, so no figure comes from a broken run.
 */
#include "bench/measure.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace bench {
namespace {

// Works on a copy, as it sorts. It needs at least one value, and for an even number takes the
// upper middle one: index 2 of 4.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

test::Outcome run_checked(const test::Sandbox& place, const std::string& command) {
  test::Outcome outcome = place.run(command);
  if (outcome.status != 0) throw std::runtime_error(command + " failed:\n" + outcome.err);
  return outcome;
}

struct Samples {
  std::vector<double> seconds, megabytes;

  double take(const Side& side) {
    if (!side.before.empty()) prepare(side.place, side.before);
    const test::Outcome outcome = run_checked(side.place, side.command);
    if (side.answer && outcome.out != *side.answer) {
      throw std::runtime_error(side.command + " printed\n" + outcome.out + "instead of\n" +
                               *side.answer);
    }
    megabytes.push_back(outcome.peak_megabytes);
    return seconds.emplace_back(side.time(outcome));
  }

  Cost cost() const { return {median(seconds), median(megabytes)}; }
};

}  // namespace

Comparison compare(const Side& subject, const Side& peer, int runs) {
  // The first runs do not count: they pay for reading files and for memory never used before.
  Samples().take(subject);
  Samples().take(peer);

  Samples ours, theirs;
  std::vector<double> ratios;
  for (int run = 0; run < runs; ++run) {
    // A statement of its own fixes the order, subject before peer. Each ratio pairs neighbouring
    // runs, so their median need not equal the ratio of the two medians.
    const double seconds = ours.take(subject);
    ratios.push_back(seconds / theirs.take(peer));
  }
  return {ours.cost(), theirs.cost(), median(ratios)};
}

double clock_seconds(const test::Outcome& outcome) { return outcome.seconds; }
double user_seconds(const test::Outcome& outcome) { return outcome.user_seconds; }
double processor_seconds(const test::Outcome& outcome) {
  return outcome.user_seconds + outcome.system_seconds;
}

void prepare(const test::Sandbox& place, const std::string& command) {
  run_checked(place, command);
}

}  // namespace bench
