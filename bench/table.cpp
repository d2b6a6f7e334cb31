/*
 * Formats results as rows of a Markdown table on standard output. The public functions turn
 * figures into text, fill a Row and hand it to print, which alone writes. The verdict compares a
 * figure with its limit and affects only the text, not the exit status.
 */
#include "bench/table.h"

#include <cstdio>

namespace bench {
namespace {

struct Row {
  std::string work, against, measured, peer, ratio, target, verdict;
};

void print(const Row& row) {
  std::printf("| %-36s | %-24s | %8s | %8s | %5s | %8s | %-6s |\n", row.work.c_str(),
              row.against.c_str(), row.measured.c_str(), row.peer.c_str(), row.ratio.c_str(),
              row.target.c_str(), row.verdict.c_str());
  // Shows each row at once, even when the output goes to a pipe or file.
  std::fflush(stdout);
}

std::string figure(double value, int decimals, const char* unit = "") {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f%s", decimals, value, unit);
  return text;
}

std::string seconds(double value) { return figure(value, 3, " s"); }
std::string megabytes(double value) { return figure(value, 0, " MB"); }
std::string ratio_text(double value) { return figure(value, 2); }
// A value equal to the limit still meets it.
std::string verdict(double value, double limit) { return value <= limit ? "met" : "MISSED"; }

}  // namespace

void print_heading() {
  print({"work", "against", "measured", "peer", "ratio", "at most", "target"});
  // The colon at the end of "--:" aligns a column to the right.
  print({"---", "---", "--:", "--:", "--:", "--:", "---"});
}

void print_time(const std::string& work, const std::string& against, const Comparison& result,
                double limit) {
  // The ratio is the median over paired runs, so it may differ slightly from the quotient of the
  // two times printed.
  print({work, against, seconds(result.subject.seconds), seconds(result.peer.seconds),
         ratio_text(result.time_ratio), ratio_text(limit), verdict(result.time_ratio, limit)});
}

void print_ratio(const std::string& work, const std::string& against, double ratio, double limit) {
  print({work, against, "", "", ratio_text(ratio), ratio_text(limit), verdict(ratio, limit)});
}

void print_memory(const std::string& work, const std::string& against, const Comparison& result,
                  double limit) {
  const double ours = result.subject.megabytes, theirs = result.peer.megabytes;
  // The verdict rests on the subject's megabytes, not on the ratio beside them.
  print({work + ", peak memory", against, megabytes(ours), megabytes(theirs),
         ratio_text(ours / theirs), megabytes(limit), verdict(ours, limit)});
}

}  // namespace bench
