// The table of results, in Markdown, printed a row at a time as the figures come in.
#pragma once

#include <string>

#include "bench/measure.h"

namespace bench {

void print_heading();

// `limit` is the largest ratio that meets the target.
void print_time(const std::string& work, const std::string& against, const Comparison& result,
                double limit);
void print_ratio(const std::string& work, const std::string& against, double ratio, double limit);

// `limit` is the most megabytes that meet the target.
void print_memory(const std::string& work, const std::string& against, const Comparison& result,
                  double limit);

}  // namespace bench
